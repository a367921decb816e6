// The galaxy that the judgement of chapter 10 and the chapters after it is
// tried on, and the database as text, to see that a check left it alone.
#pragma once

#include <sqlite3.h>

#include <string>

#include "query/query_runner.h"
#include "query/result_table.h"
#include "tests/support/test_support.h"

namespace judging {

// Chapter 10 and the chapters after it need planets and moons, intensities
// that differ and classes of unequal size: a galaxy of 25000 stars of their
// own. Its 44 intensities are (i % 44 + 1) / 225, each shared by some 570
// stars: the brightest by stars 43, 87, 131 and every 44th after them. Class -3, -1
// and 1 have more than 1800 stars each, the others fewer; every seventh star
// has 1 to 5 planets (star 7 three, stars 1 to 6 and 8 to 10 none); the
// planets of stars 6979, 13958 and 20937 (of class 4 and -3) are above radius
// 99.99, those of star 2800 (class 1) just below it; the planets of stars with
// an even starid have a moon each.
inline const std::string kLaterGalaxy =
    std::string(support::kGalaxySchema) +
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000) "
    "INSERT INTO stars SELECT i, 'S' || i, (i % 100) * 0.01, (i % 37) * 0.01, 0.1, "
    "CASE WHEN i % 4 = 0 THEN (i % 6) - 3 ELSE (i % 14) - 3 END, ((i % 44) + 1) / 225.0 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 7 UNION ALL SELECT i + 7 FROM n WHERE i < 24990), "
    "j(k) AS (VALUES (1), (2), (3), (4), (5)) "
    "INSERT INTO planets (starid, orbitdistance, name, color, radius) "
    "SELECT i, 5000 * k, 'P' || i || '/' || k, k, CASE WHEN i % 997 = 0 THEN 99.995 WHEN i = 2800 "
    "THEN 99.95 ELSE 50 END "
    "FROM n, j WHERE k <= (i % 5) + 1 ORDER BY i, k;"
    "INSERT INTO moons (planetid, orbitdistance, name, color, radius) "
    "SELECT planetid, 500, name || '-1', 1, 5 FROM planets WHERE starid % 2 = 0;"
    "CREATE INDEX planets_starid ON planets (starid);"
    "CREATE INDEX moons_planetid ON moons (planetid);";

// The whole database as text, table by table, the TEMP ones too.
inline std::string Dump(sqlite3* db) {
    std::string dump;
    ResultTable names;
    RunQuery(db,
             "SELECT 'main', name, sql FROM sqlite_master UNION ALL SELECT 'temp', name, sql FROM "
             "sqlite_temp_master ORDER BY 1, 2",
             names);
    for (int r = 1; r < names.m_rowCount; ++r) {
        dump += names.Cell(r, 0) + "." + names.Cell(r, 1) + ": " + names.Cell(r, 2) + "\n";
        if (names.Cell(r, 2).rfind("CREATE TABLE", 0) != 0) continue;
        // Each column's numbers summed and its values' lengths summed: a
        // note or an intensity changed shows.
        ResultTable columns;
        RunQuery(db,
                 "SELECT name FROM pragma_table_info('" + names.Cell(r, 1) + "', '" +
                     names.Cell(r, 0) + "')",
                 columns);
        std::string sums = "COUNT(*), TOTAL(rowid)";
        for (int c = 1; c < columns.m_rowCount; ++c) {
            const std::string column = "\"" + columns.Cell(c, 0) + "\"";
            sums += ", TOTAL(" + column + "), TOTAL(length(quote(" + column + ")))";
        }
        ResultTable rows;
        RunQuery(db,
                 "SELECT " + sums + " FROM " + names.Cell(r, 0) + ".\"" + names.Cell(r, 1) + "\"",
                 rows);
        for (int c = 0; c < rows.m_columnCount; ++c) dump += rows.Cell(1, c) + " ";
        dump += "\n";
    }
    return dump;
}

}  // namespace judging
