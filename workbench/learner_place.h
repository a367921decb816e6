// The learner's place in the course, kept between two runs of the program:
// the editor's text, the chosen chapter and the chapters passed. Stored as a
// few named text values (the window keeps them in orbitra.ini); whatever
// those hold, reading gives a valid place, and a value that makes no sense
// is read as if it were missing.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The window as the learner left it, in pixels; 0 where nothing is kept.
struct WindowLayout {
    int width = 0;
    int height = 0;
    // The galaxy's divider, from the window's left; the result pane's, from
    // the top of the two panes it divides.
    int galaxyDivider = 0;
    int resultDivider = 0;

    bool operator==(const WindowLayout& other) const;
};

struct LearnerPlace {
    std::string editorText;
    // Index in the chapter list; the first entry when nothing is kept.
    int chapter = 0;
    // Indexes of the chapters whose check was passed.
    std::set<int> passed;
    // The task strip on the query page is folded.
    bool taskFolded = false;
    WindowLayout layout;
    // The editor's zoom: points added to its font's size, kLeastEditorZoom
    // to kMostEditorZoom.
    int editorZoom = 0;
    // The folder of the query file last loaded or saved; empty when none was.
    std::string queryFolder;
    // The query files last loaded or saved, newest first: absolute paths, at
    // most kRecentQueries, none twice.
    std::vector<std::string> recentQueries;

    bool operator==(const LearnerPlace& other) const;
};

using PlaceValues = std::map<std::string, std::string>;

// The names of the kept values.
inline constexpr const char* kPlaceText = "editor_text";
inline constexpr const char* kPlaceChapter = "chapter";
inline constexpr const char* kPlacePassed = "passed";
inline constexpr const char* kPlaceFolded = "task_folded";
// "800x600".
inline constexpr const char* kPlaceWindowSize = "window_size";
inline constexpr const char* kPlaceGalaxyDivider = "galaxy_divider";
inline constexpr const char* kPlaceResultDivider = "result_divider";
// A kept size or divider is a number of pixels from 1 to this; anything
// else (signs, text, a number beyond it) is read as missing. The window fits
// what it is given to the screen.
inline constexpr int kLargestKeptPixels = 100000;
inline constexpr const char* kPlaceZoom = "editor_zoom";

// The editor's (Scintilla's) own bounds of its zoom.
inline constexpr int kLeastEditorZoom = -10;
inline constexpr int kMostEditorZoom = 20;
inline constexpr const char* kPlaceFolder = "query_folder";
// recent_query_1 (the newest) to recent_query_10.
inline constexpr const char* kPlaceRecent = "recent_query_";
inline constexpr int kRecentQueries = 10;

// Chapters are kept by their number in the list (1 for the first entry), so
// the file reads as the list does; `passed` as numbers separated by commas;
// the layout's values only where they are kept (not 0).
PlaceValues PlaceToValues(const LearnerPlace& place);
LearnerPlace PlaceFromValues(const PlaceValues& values);

// The text of a kept place file (one `name=value` a line, as wxFileConfig
// writes it) without the lines of `name`'s value: what the start reads, so
// that a kept editor text of megabytes costs it nothing; the text itself is
// read after the window's first frame.
std::string WithoutValue(const std::string& fileText, const char* name);

// The line under the chapter list, e.g. "Passed: 1-5, 7, 9".
std::string PassedLine(const std::set<int>& passed);
