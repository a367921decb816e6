// Small galaxy databases for the view's tests, built in memory with SQL.
#pragma once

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

}  // namespace view_test
