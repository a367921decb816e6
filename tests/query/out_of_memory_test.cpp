// A run that cannot allocate what it needs shows the error page and leaves
// the program working. The test binary's own operator new refuses large
// blocks on request, as a process under a memory limit would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <new>
#include <string>

#include "query/query_runner.h"
#include "query/result_table.h"

namespace {
// Blocks larger than this are refused; 0 refuses none.
std::size_t refuseAbove = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (refuseAbove != 0 && size > refuseAbove) throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
// Not inlined, so the compiler sees the pair as the replaceable functions
// they are rather than a free() of a new'd block.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

struct RefuseAbove {
    explicit RefuseAbove(std::size_t bytes) { refuseAbove = bytes; }
    ~RefuseAbove() { refuseAbove = 0; }
};

TEST(OutOfMemory, ARunThatCannotAllocateShowsTheErrorPage) {
    const struct {
        const char* name;
        const char* sql;
        std::size_t refuse;
        int rowCount;
    } cases[] = {
        // A value of 120000 characters, of which a cell keeps 65536, cannot be
        // stored.
        {"storing_a_cell", "SELECT hex(zeroblob(60000)) FROM t", 50000, 1},
        // 1000 cells of 3000 characters are stored; the page of 3 MB is not.
        {"building_the_page", "SELECT hex(zeroblob(1500)) FROM t", 1000000, 1001},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t(n); WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL "
                           "SELECT n+1 FROM c WHERE n<1200) INSERT INTO t SELECT n FROM c",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ResultTable table;
    for (const auto& c : cases) {
        QueryOutcome outcome;
        {
            RefuseAbove refuse(c.refuse);
            outcome = RunQuery(db, c.sql, table);
        }
        EXPECT_FALSE(outcome.succeeded) << c.name;
        EXPECT_EQ(outcome.page,
                  "<html><body bgcolor=#c0c0c0><font color=red>out of memory</font></body></html>")
            << c.name;
        EXPECT_EQ(table.m_rowCount, c.rowCount) << c.name;
        // The engine ended its statement: nothing unwound through it.
        EXPECT_EQ(sqlite3_next_stmt(db, nullptr), nullptr) << c.name;
        // With memory to spare the same text runs.
        EXPECT_TRUE(RunQuery(db, c.sql, table).succeeded) << c.name;
        EXPECT_EQ(table.m_rowCount, ResultTable::kMaxRows) << c.name;
    }
    sqlite3_close(db);
}

}  // namespace
