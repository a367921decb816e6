#include "workbench/page_colours.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

bool SameLetters(const std::string& text, std::size_t at, const char* word) {
    const std::size_t length = std::strlen(word);
    if (at + length > text.size()) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

// The colour written at `at` ("#rrggbb" or "red", quoted or not), as its
// replacement; false when there is none to replace.
bool DarkValue(const std::string& page, std::size_t at, std::size_t& length, std::string& value) {
    const std::size_t quote = at < page.size() && page[at] == '"' ? 1 : 0;
    const std::size_t start = at + quote;
    if (SameLetters(page, start, "red") &&
        (start + 3 >= page.size() || !std::isalnum(static_cast<unsigned char>(page[start + 3])))) {
        length = quote + 3 + (quote && start + 3 < page.size() && page[start + 3] == '"' ? 1 : 0);
        value = HexColour(kDarkPageRed);
        return true;
    }
    for (const PageColour& colour : PageColours()) {
        if (SameLetters(page, start, colour.written)) {
            length =
                quote + 7 + (quote && start + 7 < page.size() && page[start + 7] == '"' ? 1 : 0);
            value = HexColour(colour.dark);
            return true;
        }
    }
    return false;
}

// The attribute before the '=' at `at` is one that takes a colour; a '='
// in a page's text (an example's WHERE) is left alone.
bool NamesAColour(const std::string& page, std::size_t at) {
    for (const char* name : {"color", "text", "link"}) {
        const std::size_t length = std::strlen(name);
        if (at < length + 1 || !SameLetters(page, at - length, name)) continue;
        const char before = page[at - length - 1];
        if (before == ' ' || before == 'g' || before == 'G') return true;
    }
    return false;
}

}  // namespace

const std::vector<PageColour>& PageColours() {
    static const std::vector<PageColour> colours = {
        // The result pane's greys.
        {"#c0c0c0", {0x2e, 0x2e, 0x2e}, true},
        {"#b0b0b0", {0x38, 0x38, 0x38}, true},
        {"#d0d0d0", {0x3e, 0x3e, 0x3e}, true},
        {"#f0f0f0", {0x46, 0x46, 0x46}, true},
        // The chapter pages' grounds and boxes.
        {"#f3fbef", {0x1f, 0x2a, 0x1d}, true},
        {"#fdf3ef", {0x2c, 0x22, 0x20}, true},
        {"#fdfaf0", {0x26, 0x24, 0x1f}, true},
        {"#e6eaf8", {0x2a, 0x30, 0x40}, true},
        {"#f2f4fb", {0x34, 0x3a, 0x4e}, true},
        {"#f6e6e0", {0x3a, 0x2a, 0x26}, true},
        {"#ffe9b0", {0x4a, 0x3d, 0x1a}, true},
        {"#d5efc9", {0x24, 0x38, 0x1f}, true},
        {"#f6dbd2", {0x45, 0x30, 0x2a}, true},
        {"#eeeeee", {0x3a, 0x3a, 0x3a}, true},
        // Their texts and links.
        {"#202030", kDarkPageText, false},
        {"#b23a2a", {0xff, 0x9c, 0x8c}, false},
        {"#4a1f8c", {0xc8, 0xa8, 0xff}, false},
        {"#2e7d32", {0x8f, 0xd6, 0x94}, false},
        {"#606070", {0xb8, 0xb8, 0xc8}, false},
        {"#3050a0", kDarkPageLink, false},
        {"#2040a0", kDarkPageLink, false},
    };
    return colours;
}

std::string HexColour(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

std::string DarkPage(const std::string& page) {
    std::string out;
    out.reserve(page.size() + 256);
    for (std::size_t at = 0; at < page.size();) {
        const char c = page[at];
        // A colour follows "color=", "bgcolor=", "text=" or "link=".
        if (c == '=' && NamesAColour(page, at)) {
            std::size_t length = 0;
            std::string value;
            if (DarkValue(page, at + 1, length, value)) {
                out += '=';
                out += value;
                at += 1 + length;
                continue;
            }
        }
        // Every page body gets the dark text and link colours; of an
        // attribute given twice the first counts, and the page's own text
        // and link colours turn into the same ones.
        if (c == '<' && SameLetters(page, at, "<body") &&
            (at + 5 >= page.size() || page[at + 5] == '>' || page[at + 5] == ' ')) {
            out += "<body text=" + HexColour(kDarkPageText) + " link=" + HexColour(kDarkPageLink);
            at += 5;
            continue;
        }
        out += c;
        ++at;
    }
    return out;
}

std::string ResultPageForTheme(const std::string& page, bool dark) {
    if (dark) return DarkPage(page);
    static const std::string kRed = "<font color=red>";
    const std::string mended = "<font color=" + HexColour(kLightResultRed) + ">";
    std::string out;
    out.reserve(page.size());
    std::size_t from = 0;
    for (std::size_t at; (at = page.find(kRed, from)) != std::string::npos;
         from = at + kRed.size()) {
        out.append(page, from, at - from);
        out += mended;
    }
    out.append(page, from, std::string::npos);
    return out;
}
