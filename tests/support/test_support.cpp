/*
 * Wraps C interfaces of SQLite, the shell and the process limits for use in tests. Databases go
 * from OpenMemory's owner as raw pointers into Exec, on which MakeCountingTable builds. TempDir
 * and FileSizeLimit change the outside world when constructed and undo it when destroyed, so the
 * change lasts as long as the object.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace support {

Db OpenMemory() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    return Db(db);
}

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    // ASSERT returns from Exec alone; the caller goes on after a failure.
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
}

void MakeCountingTable(sqlite3* db, int rows) {
    Exec(db, "CREATE TABLE t(n INTEGER)");
    // With rows = 3 the seed 1 yields 2 and 3, then 3<3 ends the recursion. The seed comes before
    // the test, so `rows` must be at least 1.
    Exec(db, "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<" +
                 std::to_string(rows) + ") INSERT INTO t SELECT n FROM c");
}

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (fs::path(testing::TempDir()) / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

CommandResult RunCommand(const std::string& command, bool withErrors) {
    CommandResult result;
    FILE* pipe = popen((withErrors ? command + " 2>&1" : command).c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    m_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    // The hard limit stays, so the destructor may raise the soft one again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_soft;
    // The limit goes back before the handler, or an oversized write in between could kill the
    // process.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, m_handler);
}

}  // namespace support
