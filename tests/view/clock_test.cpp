// The program's own clock, which turns the galaxy and moves the inset's
// orbits (the window tests of the view link a clock of their own instead).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "view/tick_count.h"

// Bracketed by the steady clock read around it: the ticks that pass over a
// sleep are that many milliseconds, not seconds or microseconds.
TEST(RealClock, CountsMilliseconds) {
    using namespace std::chrono;
    const auto before = steady_clock::now();
    const std::uint32_t start = GetTickCount();
    std::this_thread::sleep_for(milliseconds(150));
    const std::uint32_t ticks = GetTickCount() - start;
    const auto outer = duration_cast<milliseconds>(steady_clock::now() - before).count();
    EXPECT_GE(ticks, 149u);
    EXPECT_LE(ticks, static_cast<std::uint32_t>(outer) + 1);
}
