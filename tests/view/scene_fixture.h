// Small galaxy databases for the view's tests, built in memory with SQL.
#pragma once

#include <sqlite3.h>

#include <string>

#include "tests/support/test_support.h"

namespace view_test {

using support::Db;
using support::Exec;
using support::OpenMemory;

// The galaxy's four tables, empty.
inline constexpr const char* kSchema = support::kGalaxySchema;

// `count` stars numbered 1..count on a small spiral-ish disc, classes -3..10.
inline std::string InsertStars(int count) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" +
           std::to_string(count) +
           ") INSERT INTO stars(starid,name,x,y,z,class,intensity) "
           "SELECT i, 'S', (i%101)/100.0-0.5, (i%37)/36.0-0.5, (i%7)/60.0, i%14-3, "
           "(1+i%44)/225.0 FROM n;";
}

// mark(), an SQL function whose user data is another connection: the first
// starid of that connection's table `marks`, or the error reading it gives
// (a lock). A scene read that calls it meets the other file's state.
inline void Mark(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3* other = static_cast<sqlite3*>(sqlite3_user_data(context));
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(other, "SELECT starid FROM marks", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        sqlite3_result_int(context, sqlite3_column_int(statement, 0));
    else
        sqlite3_result_error_code(context, rc);
    sqlite3_finalize(statement);
}

}  // namespace view_test
