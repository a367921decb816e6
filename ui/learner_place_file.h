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

PlaceReading ReadPlaceFile(const wxString& path);

// Replaces the file as a whole (a new file renamed over the old), so a
// failure leaves the old one; false when nothing was written.
bool WritePlaceFile(const wxString& path, const LearnerPlace& place);
