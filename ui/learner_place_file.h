// The file that keeps the learner's place, orbitra.ini beside orbitra.db,
// read and written through the toolkit's wxFileConfig. Nothing here shows a
// dialog: a file that cannot be read is a fresh start, and a place that
// cannot be kept is said in `problem` for the window to show.
#pragma once

#include <wx/string.h>

#include "workbench/learner_place.h"

inline constexpr const char* kPlaceFile = "orbitra.ini";

struct PlaceReading {
    LearnerPlace place;
    // Why the place will not be kept at quit; empty when it will.
    wxString problem;
};

// With `withText` false the editor's text is left out (and read as empty),
// at a cost that does not grow with it.
PlaceReading ReadPlaceFile(const wxString& path, bool withText = true);

// Replaces the file as a whole (a new file renamed over the old), so a
// failure leaves the old one; false when nothing was written.
bool WritePlaceFile(const wxString& path, const LearnerPlace& place);
