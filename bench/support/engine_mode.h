// The engine's thread mode in a benchmark: the program's own (SetUpEngine)
// unless ORBITRA_BENCH_ENGINE names another, so that one mode is measured
// beside another with the same binary: "single", "multi" or "serialized"
// (the engine's default). Before the first connection is opened.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "galaxy/engine_setup.h"

namespace bench_engine {

inline void SetUp() {
    const char* mode = std::getenv("ORBITRA_BENCH_ENGINE");
    if (!mode || !*mode) {
        SetUpEngine();
        return;
    }
    const int option = std::strcmp(mode, "single") == 0  ? SQLITE_CONFIG_SINGLETHREAD
                       : std::strcmp(mode, "multi") == 0 ? SQLITE_CONFIG_MULTITHREAD
                                                         : SQLITE_CONFIG_SERIALIZED;
    sqlite3_config(option);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    std::fprintf(stderr, "engine thread mode: %s\n", mode);
}

}  // namespace bench_engine
