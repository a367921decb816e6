// The packed archive, read as the program reads it (a ZIP through the
// toolkit's streams): every page is well-formed enough that the HTML window
// lays it out as written. The window forgives unclosed and misnested tags by
// guessing, which turns a forgotten </table> into a page whose second half
// sits inside the last cell; these checks refuse such pages.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive_reader.h"

namespace {

const std::set<std::string> kVoidTags = {"br", "hr", "img", "meta"};

// The first markup fault of `page`, or an empty text: tags that close what
// is not open, tags left open, a "<" or "&" that is not markup.
std::string MarkupFault(const std::string& page) {
    std::vector<std::string> open;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '&') {
            const size_t semicolon = page.find(';', i);
            if (semicolon == std::string::npos || semicolon - i > 8)
                return "bare '&' at " + std::to_string(i);
            for (size_t k = i + 1; k < semicolon; ++k) {
                if (!std::isalnum(static_cast<unsigned char>(page[k])) && page[k] != '#')
                    return "bare '&' at " + std::to_string(i);
            }
            continue;
        }
        if (page[i] != '<') continue;
        const size_t end = page.find('>', i);
        if (end == std::string::npos) return "unterminated tag at " + std::to_string(i);
        std::string tag = page.substr(i + 1, end - i - 1);
        if (tag.rfind("!--", 0) == 0 || tag.rfind("!", 0) == 0) {
            i = end;
            continue;
        }
        const bool closing = !tag.empty() && tag[0] == '/';
        if (closing) tag.erase(0, 1);
        std::string name;
        for (char c : tag) {
            if (!std::isalnum(static_cast<unsigned char>(c))) break;
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (name.empty()) return "'<' that is no tag at " + std::to_string(i);
        if (tag.find('<') != std::string::npos) return "'<' inside tag <" + name + ">";
        i = end;
        if (kVoidTags.count(name)) continue;
        if (!closing) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return "</" + name + "> closes <" +
                   (open.empty() ? std::string("nothing") : open.back()) + ">";
        } else {
            open.pop_back();
        }
    }
    if (!open.empty()) return "<" + open.back() + "> never closed";
    return "";
}

}  // namespace

TEST(ArchiveMarkup, FaultFinderCatchesTheUsualSlips) {
    struct Case {
        const char* page;
        bool faulty;
    };
    const Case cases[] = {
        {"<html><body><p>a<br>b &lt; c &nbsp;</p></body></html>", false},
        {"<table><tr><td>x</td></tr>", true},  // table left open
        {"<b><i>x</b></i>", true},             // misnested
        {"<p>x < 3</p>", true},                // unescaped comparison
        {"<p>R&D</p>", true},                  // bare ampersand
        {"<a name=\"x\"></a><tt>y</tt>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!MarkupFault(c.page).empty(), c.faulty) << c.page;
    }
}

TEST(ArchiveMarkup, EveryPageIsWellFormedWithATitle) {
    const std::string archive = std::string(ORBITRA_RUN_DIR) + "/orbitra.dat";
    const std::map<std::string, std::string> pages = guide_pages::ReadArchivePages(archive);
    ASSERT_FALSE(pages.empty()) << "no pages in " << archive;
    for (const auto& [name, text] : pages) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MarkupFault(text), "");
        const size_t title = text.find("<title>");
        ASSERT_NE(title, std::string::npos);
        const std::string heading = text.substr(title + 7, text.find("</title>") - title - 7);
        EXPECT_FALSE(heading.empty());
        // The title is repeated as the page's visible heading.
        EXPECT_NE(text.find(">" + heading + "</font></h3>"), std::string::npos) << heading;
    }
}
