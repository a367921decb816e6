// orbitra-gen: builds a galaxy database without the program's window, or
// prints the statements of a run for another client to execute.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "galaxy/engine_setup.h"
#include "galaxy/galaxy_build.h"
#include "galaxy/galaxy_generator.h"
#include "orbitra_version.h"

namespace {

constexpr const char* kUsage =
    "usage: orbitra-gen MODE FILE    write a fresh galaxy database to FILE\n"
    "       orbitra-gen MODE --sql   print the statements of a run\n"
    "MODE: 1 = 25k spiral with planets and moons, 2 = 10k spiral, 3 = 1k sphere\n"
    "FILE must be new or an SQLite database; --force before MODE replaces any file\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// --help and --version alone answer on standard output.
bool Answered(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, stdout);
        std::fputs("       orbitra-gen --help | --version\n", stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::fputs("orbitra-gen " ORBITRA_VERSION "\n", stdout);
        return true;
    }
    return false;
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

// The mode exactly as the usage names it: no sign, space, leading zero or
// number that only wraps around to a mode.
int ModeOf(const char* text) {
    for (int mode : {kGalaxy25k, kGalaxy10k, kGalaxySphere})
        if (std::strcmp(text, std::to_string(mode).c_str()) == 0) return mode;
    return 0;
}

// Why `path` is not to be replaced without --force; empty when it may be: a
// new name, or an SQLite database (a file of no bytes is an empty one to the
// engine). Nothing is opened before its type is known, so a FIFO never blocks.
std::string RefusalFor(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (info.st_size == 0) return "";
    char header[16] = {};
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return std::strerror(errno);
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    if (read && std::memcmp(header, "SQLite format 3", sizeof header) == 0) return "";
    return "it is not an SQLite database";
}

}  // namespace

int main(int argc, char** argv) {
    if (Answered(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
    const bool force = argc > 1 && std::strcmp(argv[1], "--force") == 0;
    if (argc != (force ? 4 : 3)) return Usage();
    const char* modeText = argv[force ? 2 : 1];
    const char* target = argv[force ? 3 : 2];
    const int mode = ModeOf(modeText);
    if (mode == 0 || *target == '\0') return Usage();

    if (std::strcmp(target, "--sql") == 0) {
        if (force) return Usage();
        if (PrintStatements(mode)) return 0;
        std::fputs("orbitra-gen: writing the statements failed\n", stderr);
        return 1;
    }
    // Not even --force puts a file where a directory is.
    struct stat info;
    if (stat(target, &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "orbitra-gen: %s is not replaced: it is a directory\n", target);
        return 1;
    }
    if (!force) {
        const std::string refusal = RefusalFor(target);
        if (!refusal.empty()) {
            std::fprintf(stderr, "orbitra-gen: %s is not replaced: %s (--force replaces it)\n",
                         target, refusal.c_str());
            return 1;
        }
    }
    SetUpEngineForOneThread();
    // What --force replaces goes; a galaxy damaged past its header is kept
    // beside the new one, as the program's regeneration keeps it.
    GalaxyReplacement replaced =
        ReplaceGalaxyFile({}, target, mode, nullptr, nullptr,
                          force ? DamagedGalaxy::kReplace : DamagedGalaxy::kKeepAside);
    if (!replaced.outcome.succeeded) {
        std::fprintf(stderr, "orbitra-gen: %s\n", replaced.outcome.message.c_str());
        return 1;
    }
    std::string error;
    return replaced.db.CloseNow(error) ? 0 : 1;
}
