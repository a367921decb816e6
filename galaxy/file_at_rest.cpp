#include "galaxy/file_at_rest.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

bool NamesJournalMode(const std::string& sql) {
    std::string lower(sql.size(), '\0');
    std::transform(sql.begin(), sql.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("journal_mode") != std::string::npos;
}

// No connection holds a write lock on `path`: one of its own could begin
// writing at once. The engine keeps the locks of a process's connections
// together, so one of this process counts as well as another program's.
bool NobodyWrites(const std::string& path) {
    sqlite3* probe = nullptr;
    bool free = false;
    if (sqlite3_open_v2(path.c_str(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        free = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (free) sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(probe);
    return free;
}

}  // namespace

RunFileState RunFileStateOf(sqlite3* db) {
    RunFileState state;
    if (!db) return state;
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file) return state;
    state.path = file;
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        const std::string name = text ? text : "";
        state.journalOnDisk =
            name == "delete" || name == "truncate" || name == "persist" || name == "wal";
    }
    sqlite3_finalize(mode);
    return state;
}

bool FileSurvivesProcessEnd(const RunFileState& state, const std::string& sql) {
    if (state.path.empty()) return true;
    struct stat info;
    if (stat(state.path.c_str(), &info) != 0) return true;
    if (state.journalOnDisk && !NamesJournalMode(sql)) return true;
    return NobodyWrites(state.path);
}
