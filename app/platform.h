// The small layer over the host that the program needs.
#pragma once

#include <cstdint>

// Milliseconds from a steady clock, wrapping like the system's uptime count.
std::uint32_t GetTickCount();

// A modal error box that works before the toolkit's GUI is up; falls back to
// standard error when there is no display.
void ShowStartupError(const char* caption, const char* text);
