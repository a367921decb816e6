// The start benchmark's report, shared by the program's benchmark build and
// the bare anchor window: the moment of the first galaxy frame on
// CLOCK_MONOTONIC ("first-galaxy-frame SECONDS") on stderr, and the process
// ends at once, without tearing anything down.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>

inline void ReportFirstGalaxyFrame() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "first-galaxy-frame %ld.%09ld\n", static_cast<long>(now.tv_sec),
                 now.tv_nsec);
    std::fflush(stderr);
    std::_Exit(0);
}
