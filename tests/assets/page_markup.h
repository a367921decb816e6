// Reading the Guru's pages as a learner sees them, without a display: the
// example boxes as the SQL one copies out of them, and the anchors and links.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace guide_pages {

// An example box is the table marked class="example" (an attribute wxHtml
// ignores; the box's look comes from its other attributes); its SQL runs from
// the end of its first <td> to the close of the table.
inline constexpr const char* kExampleMarker = "<table class=\"example\"";
inline constexpr const char* kExampleCell = "<td>";
inline constexpr const char* kExampleClose = "</td></tr></table>";

// The SQL of an example box as a learner would copy it out of the pane:
// line breaks for <br>, other tags dropped, entities decoded, a line break
// of the source a blank.
inline std::string ExampleText(const std::string& markup) {
    static const struct {
        const char* entity;
        char character;
    } kEntities[] = {{"&nbsp;", ' '}, {"&lt;", '<'},   {"&gt;", '>'},
                     {"&amp;", '&'},  {"&quot;", '"'}, {"&#39;", '\''}};
    std::string text;
    for (size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '<') {
            const size_t end = markup.find('>', i);
            if (end == std::string::npos) break;
            std::string tag = markup.substr(i + 1, end - i - 1);
            for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (tag == "br" || tag == "br/" || tag == "br /") text += '\n';
            i = end;
            continue;
        }
        if (markup[i] == '&') {
            bool decoded = false;
            for (const auto& e : kEntities) {
                if (markup.compare(i, std::strlen(e.entity), e.entity) == 0) {
                    text += e.character;
                    i += std::strlen(e.entity) - 1;
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        if (markup[i] != '\n' && markup[i] != '\r') {
            text += markup[i];
        } else if (!text.empty() && text.back() != ' ' && text.back() != '\n') {
            text += ' ';
        }
    }
    return text;
}

// The SQL of every example box of a page, in page order.
inline std::vector<std::string> ExampleBoxes(const std::string& page) {
    std::vector<std::string> boxes;
    for (size_t at = page.find(kExampleMarker); at != std::string::npos;
         at = page.find(kExampleMarker, at + 1)) {
        const size_t cell = page.find(kExampleCell, at);
        if (cell == std::string::npos) break;
        const size_t from = cell + std::strlen(kExampleCell);
        const size_t to = page.find(kExampleClose, from);
        if (to == std::string::npos) break;
        boxes.push_back(ExampleText(page.substr(from, to - from)));
    }
    return boxes;
}

// The first example box after `<a name="anchor">`; empty when the anchor is
// missing or no box follows it.
inline std::string ExampleAfterAnchor(const std::string& page, const std::string& anchor) {
    const size_t at = page.find("<a name=\"" + anchor + "\">");
    if (at == std::string::npos) return "";
    const std::vector<std::string> boxes = ExampleBoxes(page.substr(at));
    return boxes.empty() ? "" : boxes.front();
}

// The value of every `attribute="..."` of tag `tag` in a page, e.g. the
// names of <a name=".."> or the targets of <a href="..">.
inline std::vector<std::string> TagAttributes(const std::string& page, const std::string& tag,
                                              const std::string& attribute) {
    std::vector<std::string> values;
    const std::string open = "<" + tag + " ";
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
        const size_t end = page.find('>', at);
        const std::string inside = page.substr(at, end - at);
        const size_t key = inside.find(attribute + "=\"");
        if (key == std::string::npos) continue;
        const size_t from = key + attribute.size() + 2;
        values.push_back(inside.substr(from, inside.find('"', from) - from));
    }
    return values;
}

}  // namespace guide_pages
