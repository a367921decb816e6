// orbitra-gen: builds a galaxy database without the program's window, or
// prints the statements of a run for another client to execute.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/engine_setup.h"
#include "galaxy/galaxy_build.h"
#include "galaxy/galaxy_generator.h"

namespace {

int Usage() {
    std::fputs(
        "usage: orbitra-gen MODE FILE    write a fresh galaxy database to FILE\n"
        "       orbitra-gen MODE --sql   print the statements of a run\n"
        "MODE: 1 = 25k spiral with planets and moons, 2 = 10k spiral, 3 = 1k sphere\n",
        stderr);
    return 2;
}

// Every statement on its own line, ended with ';' so that a shell can split them.
bool PrintStatements(int mode) {
    const bool generated = GenerateGalaxy(
        mode,
        [](const char* statement) {
            const std::size_t length = std::strlen(statement);
            if (std::fwrite(statement, 1, length, stdout) != length) return false;
            if (length == 0 || statement[length - 1] != ';') std::fputc(';', stdout);
            return std::fputc('\n', stdout) != EOF;
        },
        nullptr);
    return std::fflush(stdout) == 0 && generated && !std::ferror(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    char* end = nullptr;
    const long mode = std::strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || !IsGalaxyMode(static_cast<int>(mode))) return Usage();

    if (std::strcmp(argv[2], "--sql") == 0) {
        if (PrintStatements(static_cast<int>(mode))) return 0;
        std::fputs("orbitra-gen: writing the statements failed\n", stderr);
        return 1;
    }
    SetUpEngineForOneThread();
    sqlite3* db = nullptr;
    const GalaxyBuildOutcome outcome =
        RebuildGalaxyFile(db, argv[2], static_cast<int>(mode), nullptr);
    const bool closed = sqlite3_close(db) == SQLITE_OK;
    if (!outcome.succeeded) {
        std::fprintf(stderr, "orbitra-gen: %s\n", outcome.message.c_str());
        return 1;
    }
    return closed ? 0 : 1;
}
