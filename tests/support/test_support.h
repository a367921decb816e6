// Helpers that the tests of several subsystems share: a database in memory,
// a temporary folder, a shell command, a file's bytes, a text's ending.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace support {

// The galaxy's four tables as the generator creates them, for fixtures that
// fill them with stars of their own.
inline constexpr const char* kGalaxySchema =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x DOUBLE NOT NULL, "
    "y DOUBLE NOT NULL, z DOUBLE NOT NULL, class INTEGER NOT NULL, intensity DOUBLE NOT NULL);"
    "CREATE TABLE hilight (starid INTEGER UNIQUE);"
    "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, starid INTEGER NOT NULL, "
    "orbitdistance DOUBLE NOT NULL, name TEXT, color INTEGER NOT NULL, radius INTEGER);"
    "CREATE TABLE moons (moonid INTEGER PRIMARY KEY, planetid INTEGER NOT NULL, "
    "orbitdistance DOUBLE NOT NULL, name TEXT, color INTEGER NOT NULL, radius INTEGER);";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

// A new, empty database in memory.
Db OpenMemory();

// Runs `sql` (any number of statements); a failure is a test failure that
// names the engine's message and the statement.
void Exec(sqlite3* db, const std::string& sql);

// Makes a table `t` of `rows` rows of one column n = 1..rows.
void MakeCountingTable(sqlite3* db, int rows);

// A fresh folder under the test's temporary directory, removed with all it
// holds when the object goes.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "orbitra-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

struct CommandResult {
    int status = -1;  // the exit status, -1 when the command did not exit normally
    std::string out;  // what it wrote
};

// Runs a shell command line and collects its standard output, with standard
// error folded in when `withErrors`.
CommandResult RunCommand(const std::string& command, bool withErrors = true);

// Every byte of the file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

bool EndsWith(const std::string& text, const std::string& tail);

// While alive, writes of this process stop at `bytes` in any one file, with
// EFBIG, as they would stop on a full disk (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    unsigned long m_soft;
    void (*m_handler)(int);
};

}  // namespace support
