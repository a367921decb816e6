// The clock that turns the galaxy and moves the inset's orbits.
#pragma once

#include <cstdint>

// Milliseconds from a steady clock, wrapping like the system's uptime count.
std::uint32_t GetTickCount();
