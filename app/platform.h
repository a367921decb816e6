// The small layer over the host that start-up needs.
#pragma once

// A modal error box that works before the toolkit's GUI is up; falls back to
// standard error when there is no display.
void ShowStartupError(const char* caption, const char* text);
