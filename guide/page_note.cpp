/*
 * Copies a page and inserts a note, which is HTML already and goes in unescaped.
 */
#include "guide/page_note.h"

std::string WithNote(const std::string& page, const std::string& note) {
    if (note.empty()) return page;
    constexpr const char* kHeadingEnd = "</h3>";
    size_t at = page.find(kHeadingEnd);
    if (at != std::string::npos) {
        at += std::char_traits<char>::length(kHeadingEnd);
    } else {
        at = page.find("<body");
        // Looks for the tag's own ">", since it may carry attributes.
        if (at != std::string::npos) at = page.find('>', at);
        at = at == std::string::npos ? 0 : at + 1;
    }
    std::string out = page;
    out.insert(at, note);
    return out;
}
