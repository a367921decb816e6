/*
 * Turns the learner's place into named text values and back, so that damaged or missing text costs
 * only the value it belongs to. PlaceToValues leaves out what is not set or not usable, and
 * PlaceFromValues starts from a default LearnerPlace and overwrites a field only when its key is
 * found. Chapters count from 0 in memory and from 1 in the text, and both directions make that
 * shift. WithoutValue works on the raw file text instead, and PassedLine words the passed chapters
 * for display.
 */
#include "workbench/learner_place.h"

#include <cstdlib>
#include <vector>

#include "guide/chapters.h"
#include "query/translated.h"

namespace {

// A chapter number as kept, 1 to kChapterCount; 0 for anything else (signs,
// blanks, letters, overflow).
int ChapterNumber(const std::string& text) {
    // Three digits reach 999 at most, so the sum below cannot overflow; leading zeros pass, and
    // "007" gives 7.
    if (text.empty() || text.size() > 3) return 0;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= kChapterCount ? number : 0;
}

// A kept number of pixels, 1 to kLargestKeptPixels; 0 for anything else.
int Pixels(const std::string& text) {
    // Six digits stay within an int, so the limit can be tested after the loop. A number above it
    // gives 0 rather than being cut down to it.
    if (text.empty() || text.size() > 6) return 0;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number <= kLargestKeptPixels ? number : 0;
}

// A zoom as kept, within the editor's bounds; 0 for anything that is no
// number.
int Zoom(const std::string& text) {
    // One leading minus is taken off first, so the digit loop refuses a second one as well as a
    // plus.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 3) return 0;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    if (negative) number = -number;
    // Unlike Pixels, a number out of bounds is moved to the nearest bound; only text that is no
    // number, or has more than three digits, gives 0.
    return number < kLeastEditorZoom  ? kLeastEditorZoom
           : number > kMostEditorZoom ? kMostEditorZoom
                                      : number;
}

// The result points into `values`, so it holds only while that entry does; null means the key is
// absent, which differs from an empty value.
const std::string* Find(const PlaceValues& values, const char* name) {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A kept path as the file menu could list it: absolute, one line, of no
// control character; a damaged entry is dropped.
bool UsablePath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.size() > 4096) return false;
    // Taken as unsigned, since bytes above 0x7f, as in UTF-8 names, could be negative as plain
    // char and fail the test below.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

bool WindowLayout::operator==(const WindowLayout& other) const {
    return width == other.width && height == other.height && galaxyDivider == other.galaxyDivider &&
           resultDivider == other.resultDivider;
}

bool LearnerPlace::operator==(const LearnerPlace& other) const {
    return editorText == other.editorText && chapter == other.chapter && passed == other.passed &&
           taskFolded == other.taskFolded && layout == other.layout &&
           editorZoom == other.editorZoom && queryFolder == other.queryFolder &&
           recentQueries == other.recentQueries;
}

PlaceValues PlaceToValues(const LearnerPlace& place) {
    PlaceValues values;
    values[kPlaceText] = place.editorText;
    values[kPlaceChapter] = std::to_string(place.chapter + 1);
    std::string passed;
    for (int index : place.passed) {
        // An index outside the chapters is skipped, as ChapterNumber would refuse its number when
        // read back.
        if (index < 0 || index >= kChapterCount) continue;
        passed += (passed.empty() ? "" : ",") + std::to_string(index + 1);
    }
    values[kPlacePassed] = passed;
    values[kPlaceFolded] = place.taskFolded ? "1" : "0";
    const WindowLayout& layout = place.layout;
    // The size is written only as a whole; without the key, reading leaves the default layout.
    if (layout.width > 0 && layout.height > 0)
        values[kPlaceWindowSize] =
            std::to_string(layout.width) + "x" + std::to_string(layout.height);
    if (layout.galaxyDivider > 0)
        values[kPlaceGalaxyDivider] = std::to_string(layout.galaxyDivider);
    if (layout.resultDivider > 0)
        values[kPlaceResultDivider] = std::to_string(layout.resultDivider);
    values[kPlaceZoom] = std::to_string(place.editorZoom);
    if (UsablePath(place.queryFolder)) values[kPlaceFolder] = place.queryFolder;
    int kept = 0;
    for (const std::string& path : place.recentQueries) {
        if (kept == kRecentQueries) break;
        // The number grows only for a usable path, so the keys have no gaps: if the second of
        // three paths is refused, the third is kept as number 2.
        if (UsablePath(path)) values[kPlaceRecent + std::to_string(++kept)] = path;
    }
    return values;
}

LearnerPlace PlaceFromValues(const PlaceValues& values) {
    LearnerPlace place;
    if (const std::string* text = Find(values, kPlaceText)) place.editorText = *text;
    if (const std::string* chapter = Find(values, kPlaceChapter)) {
        const int number = ChapterNumber(Trimmed(*chapter));
        if (number > 0) place.chapter = number - 1;
    }
    if (const std::string* passed = Find(values, kPlacePassed)) {
        size_t start = 0;
        // With `<=`, an empty piece at the end is still visited, and the loop ends because the
        // last piece sets start to size + 1. "1,,3" gives the numbers 1, 0 and 3, so indexes 0 and
        // 2 are inserted.
        while (start <= passed->size()) {
            size_t end = passed->find(',', start);
            if (end == std::string::npos) end = passed->size();
            const int number = ChapterNumber(Trimmed(passed->substr(start, end - start)));
            if (number > 0) place.passed.insert(number - 1);
            start = end + 1;
        }
    }
    if (const std::string* folded = Find(values, kPlaceFolded)) place.taskFolded = *folded == "1";
    if (const std::string* size = Find(values, kPlaceWindowSize)) {
        const std::string text = Trimmed(*size);
        const std::size_t x = text.find('x');
        // "1280x800" splits into 1280 and 800. Blanks around the x, or a second x, make a side 0,
        // and then neither side is taken.
        const int width = x == std::string::npos ? 0 : Pixels(text.substr(0, x));
        const int height = x == std::string::npos ? 0 : Pixels(text.substr(x + 1));
        if (width > 0 && height > 0) {
            place.layout.width = width;
            place.layout.height = height;
        }
    }
    if (const std::string* divider = Find(values, kPlaceGalaxyDivider))
        place.layout.galaxyDivider = Pixels(Trimmed(*divider));
    if (const std::string* divider = Find(values, kPlaceResultDivider))
        place.layout.resultDivider = Pixels(Trimmed(*divider));
    if (const std::string* zoom = Find(values, kPlaceZoom)) place.editorZoom = Zoom(Trimmed(*zoom));
    if (const std::string* folder = Find(values, kPlaceFolder); folder && UsablePath(*folder))
        place.queryFolder = *folder;
    // Asking by number keeps the list's order whatever order the map has, and a missing or refused
    // entry does not end the search.
    for (int i = 1; i <= kRecentQueries; ++i) {
        const std::string* path = Find(values, (kPlaceRecent + std::to_string(i)).c_str());
        if (!path || !UsablePath(*path)) continue;
        bool seen = false;
        for (const std::string& kept : place.recentQueries) seen = seen || kept == *path;
        // Of equal paths the first stays, so the earlier position in the list wins.
        if (!seen) place.recentQueries.push_back(*path);
    }
    return place;
}

// Drops each line that sets `name` and copies the others unchanged, line ends included.
std::string WithoutValue(const std::string& fileText, const char* name) {
    const std::string key = name;
    std::string kept;
    std::size_t start = 0;
    while (start < fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        // The line includes its newline, so removing it leaves no blank line; a last line without
        // one ends with the text.
        end = end == std::string::npos ? fileText.size() : end + 1;
        // The key, as the reader finds it: after blanks, before blanks or '='.
        std::size_t at = fileText.find_first_not_of(" \t", start);
        bool named =
            at != std::string::npos && at < end && fileText.compare(at, key.size(), key) == 0;
        if (named) {
            at += key.size();
            while (at < end && (fileText[at] == ' ' || fileText[at] == '\t')) ++at;
            // Requiring the '=' spares a longer key that merely begins with `name`.
            named = at < end && fileText[at] == '=';
        }
        if (!named) kept.append(fileText, start, end - start);
        start = end;
    }
    return kept;
}

// Joins runs of consecutive chapters: indexes 0, 1, 2, 4 and 6 become "1-3, 5, 7". The set's
// ascending order is what lets a run be found by comparing neighbours.
std::string PassedLine(const std::set<int>& passed) {
    std::vector<int> numbers;
    for (int index : passed) {
        if (index >= 0 && index < kChapterCount) numbers.push_back(index + 1);
    }
    if (numbers.empty()) return Tr("No chapter passed yet.");
    std::string numbered;
    for (size_t i = 0; i < numbers.size();) {
        size_t last = i;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        if (i > 0) numbered += ", ";
        numbered += std::to_string(numbers[i]);
        // Two in a row read better as a pair than as a range.
        if (last == i + 1) numbered += ", " + std::to_string(numbers[last]);
        if (last > i + 1) numbered += "-" + std::to_string(numbers[last]);
        // Continues after the run, whose last number is already written; a run of one has last
        // equal to i and adds nothing more.
        i = last + 1;
    }
    // TRANSLATORS: the numbers of the chapters passed, "1-3, 5, 7".
    return Said(Tr("Passed: %s"), numbered.c_str());
}
