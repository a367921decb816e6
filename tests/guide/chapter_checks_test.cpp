// The chapters' judgement on a small galaxy in memory: the learner's SQL runs
// first, as the query editor would run it, then the judgement reads its last
// result, the star count and its own check queries on the same connection.
#include "guide/chapter_checks.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>

#include "galaxy/galaxy_build.h"
#include "guide/archive_entries.h"
#include "query/query_runner.h"
#include "tests/support/test_support.h"

namespace {

// Stars 1 to 16000; x has both signs and is 0 for some stars, z is never 0,
// class runs through -3 to 10 (class 7 where starid % 14 is 10).
constexpr const char* kGalaxy =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x DOUBLE NOT NULL, "
    "y DOUBLE NOT NULL, z DOUBLE NOT NULL, class INTEGER NOT NULL, intensity DOUBLE NOT NULL);"
    "CREATE TABLE hilight (starid INTEGER UNIQUE);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000) "
    "INSERT INTO stars SELECT i, 'S' || i, ((i * 37) % 200) - 100, (i % 37) * 0.5, "
    "(i % 11) + 1, (i % 14) - 3, 0.5 FROM n;";

constexpr int kView = 25000;  // stars in the view, unless a case says otherwise

constexpr const char* kCh4Answer =
    "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y";
constexpr const char* kFiveClass7 =
    "DELETE FROM hilight; INSERT INTO hilight VALUES (5008); INSERT INTO hilight VALUES (5022);"
    "INSERT INTO hilight VALUES (5036); INSERT INTO hilight VALUES (5050);"
    "INSERT INTO hilight VALUES (5064);";
// The five and one row more.
#define CH6_FIVE_AND(starid)                                                                   \
    "DELETE FROM hilight; INSERT INTO hilight VALUES (5008), (5022), (5036), (5050), (5064), " \
    "(" starid ")"
// The y column of chapter 4, four rows with starid, x and z fixed.
#define CH4_ROWS(y1, y2, y3, y4)                                                  \
    "SELECT column1 AS starid, 0 AS x, column2 AS y, 1 AS z FROM (VALUES (1, " y1 \
    "), "                                                                         \
    "(2, " y2 "), (3, " y3 "), (4, " y4 "))"

struct JudgeCase {
    const char* name;
    int chapter;
    // The learner's statements; the last result they leave is judged.
    const char* learnerSql;
    int starCount;
    bool passed;
    const char* page;  // null: no page
    bool sceneChanged;
};

const JudgeCase kCases[] = {
    {"Ch1Welcome", 0, "", 0, true, kGuru01Ok, false},

    {"Ch2Seconds", 1, "SELECT 24*60*60", 0, true, kGuru02Ok, false},
    // The whole cell is the number: a real of the same value passes, a
    // fraction or trailing text does not.
    {"Ch2RealSeconds", 1, "SELECT 24.0*60*60", kView, true, kGuru02Ok, false},
    {"Ch2SecondsAsText", 1, "SELECT ' 86400'", kView, true, kGuru02Ok, false},
    {"Ch2Fraction", 1, "SELECT 86400.9", kView, false, kGuru02No, false},
    {"Ch2SmallFraction", 1, "SELECT 86400.75", kView, false, kGuru02No, false},
    {"Ch2TrailingText", 1, "SELECT '86400abc'", kView, false, kGuru02No, false},
    {"Ch2WrongNumber", 1, "SELECT 24*60", kView, false, kGuru02No, false},
    {"Ch2EmptyResult", 1, "SELECT 86400 WHERE 0", kView, false, kGuru02No, false},
    {"Ch2NoWrapAround", 1, "SELECT 4295053696", kView, false, kGuru02No, false},

    {"Ch3Coordinates", 2, "SELECT x, y, z FROM stars", kView, true, kGuru03Ok, false},
    {"Ch3CaseOfNames", 2, "SELECT X, Y, z FROM stars", kView, true, kGuru03Ok, false},
    {"Ch3FourColumns", 2, "SELECT x, y, z, starid FROM stars", kView, false, kGuru03No1, false},
    {"Ch3FourColumnsBeforeNoStars", 2, "SELECT * FROM stars", 0, false, kGuru03No1, false},
    {"Ch3NoStars", 2, "SELECT x, y, z FROM stars", 0, false, kNoStars, false},
    {"Ch3NoRows", 2, "SELECT x, y, z FROM stars WHERE 0", kView, false, kNoResults, false},
    {"Ch3TwoColumns", 2, "SELECT x, y FROM stars", kView, false, kNotRight, false},
    {"Ch3RenamedColumn", 2, "SELECT x, y, z AS height FROM stars", kView, false, kNotRight, false},

    {"Ch4Answer", 3, kCh4Answer, kView, true, kGuru04Ok, false},
    {"Ch4CaseOfNames", 3,
     "SELECT StarID, X, Y, Z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y", kView, true,
     kGuru04Ok, false},
    {"Ch4AllColumns", 3, "SELECT * FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y", kView,
     false, kWrongColumns, false},
    {"Ch4ColumnOrder", 3, "SELECT x, starid, y, z FROM stars WHERE starid <= 100 ORDER BY y", kView,
     false, kWrongColumns, false},
    {"Ch4NoStars", 3, kCh4Answer, 0, false, kNoStars, false},
    // Without a row the engine names no column either.
    {"Ch4NoRowsNoColumns", 3, "SELECT starid, x, y, z FROM stars WHERE 0", kView, false,
     kWrongColumns, false},
    {"Ch4ThreeRows", 3,
     "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y LIMIT 3", kView,
     false, kNotRight, false},
    {"Ch4NegativeX", 3, "SELECT starid, x, y, z FROM stars WHERE starid <= 100 ORDER BY y", kView,
     false, kGuru04No2, false},
    {"Ch4StaridAbove100", 3, "SELECT starid, x, y, z FROM stars WHERE x >= 0 ORDER BY y", kView,
     false, kGuru04No3, false},
    {"Ch4Descending", 3,
     "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y DESC", kView,
     false, kGuru04No4, false},
    {"Ch4EqualExactY", 3, CH4_ROWS("1", "2.5", "2.5", "3"), kView, true, kGuru04Ok, false},
    // Equal neighbours pass even where a float would hold them above their value.
    {"Ch4EqualYNotExactInFloat", 3, CH4_ROWS("0", "0.1", "0.1", "1"), kView, true, kGuru04Ok,
     false},
    {"Ch4StepDownAFloatHides", 3, CH4_ROWS("0", "0.7", "0.69999999", "1"), kView, false, kGuru04No4,
     false},

    {"Ch5Sum", 4, "SELECT SUM(y/x) FROM stars", kView, true, kGuru05Ok, false},
    {"Ch5RatioOfSums", 4, "SELECT SUM(y)/SUM(x) FROM stars", kView, false, kGuru05No, false},
    {"Ch5NoResult", 4, "SELECT 1 WHERE 0", kView, false, kGuru05No, false},
    {"Ch5NoStars", 4, "SELECT SUM(y/x) FROM stars", 0, false, kNoStars, false},

    {"Ch6FiveOfClass7", 5, kFiveClass7, kView, true, kGuru06Ok, false},
    {"Ch6BoundsInclusive", 5,
     "UPDATE stars SET class = 7 WHERE starid IN (5000, 15000);"
     "INSERT INTO hilight VALUES (5000); INSERT INTO hilight VALUES (15000);"
     "INSERT INTO hilight VALUES (5008); INSERT INTO hilight VALUES (5022);"
     "INSERT INTO hilight VALUES (5036)",
     kView, true, kGuru06Ok, false},
    {"Ch6NoStars", 5, kFiveClass7, 0, false, kNoStars, false},
    // The task asks for exactly the five in hilight: a row that names no
    // star shines for nothing, yet it is one of the table's rows.
    {"Ch6RowNamingNoStar", 5, CH6_FIVE_AND("999999"), kView, false, kGuru06No4, false},
    {"Ch6NullRow", 5, CH6_FIVE_AND("NULL"), kView, false, kGuru06No4, false},
    {"Ch6SameStarTwice", 5,
     "DROP TABLE hilight; CREATE TABLE hilight (starid INTEGER);"
     "INSERT INTO hilight VALUES (5008), (5008), (5022), (5036), (5050)",
     kView, false, kGuru06No4, false},
    {"Ch6NothingHighlighted", 5, "DELETE FROM hilight", kView, false, kGuru06No1, false},
    {"Ch6WrongClass", 5, "INSERT INTO hilight VALUES (5005)", kView, false, kGuru06No2, false},
    {"Ch6BelowRange", 5, "INSERT INTO hilight VALUES (4994)", kView, false, kGuru06No3, false},
    {"Ch6AboveRange", 5, "INSERT INTO hilight VALUES (15018)", kView, false, kGuru06No3, false},
    {"Ch6Six", 5,
     "INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 AND starid >= 5000 "
     "LIMIT 6",
     kView, false, kGuru06No4, false},
    {"Ch6Four", 5,
     "INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 AND starid >= 5000 "
     "LIMIT 4",
     kView, false, kGuru06No4, false},

    {"Ch7Range", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= 11000",
     kView, true, kGuru07Ok, false},
    {"Ch7JustEnough", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid < 10899", kView,
     true, kGuru07Ok, false},
    {"Ch7TooFew", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid < 10898", kView,
     false, kTooFewStars, false},
    {"Ch7OutsideRange", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 9999 AND starid <= 11000", kView,
     false, kGuru07No, false},
    // Both ends left out: 999 stars still pass, and the pass page names 1001.
    {"Ch7EndsLeftOut", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid > 10000 AND starid < 11000", kView,
     true, kGuru07Ok, false},
    // Stars past the first thousand highlights count too.
    {"Ch7RangeTooWide", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= 12000",
     kView, false, kGuru07No, false},
    {"Ch7LateStarOutside", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= 11000;"
     "INSERT INTO hilight VALUES (5)",
     kView, false, kGuru07No, false},
    {"Ch7NullHighlight", 6, "INSERT INTO hilight VALUES (NULL)", kView, false, kGuru07No, false},
    {"Ch7NoHilightTable", 6, "DROP TABLE hilight", kView, false, kGuru06No1, false},
    {"Ch7NoStars", 6, "INSERT INTO hilight VALUES (10000)", 0, false, kNoStars, false},
    {"Ch7NothingHighlighted", 6, "DELETE FROM hilight", kView, false, kGuru06No1, false},

    {"Ch8RolledBack", 7, "BEGIN; DELETE FROM stars WHERE starid < 10000", 6001, true, kGuru08Ok,
     true},
    // Without a transaction the ROLLBACK fails before its SELECT: the cell
    // keeps the first query's 10000.
    {"Ch8NoTransaction", 7, "DELETE FROM stars WHERE starid < 10000", 6001, false, kGuru08No3,
     true},
    {"Ch8TooFewStars", 7, "BEGIN; DELETE FROM stars WHERE starid < 15902", 99, false, kGuru08No1,
     false},
    {"Ch8DeletedTooFew", 7, "BEGIN; DELETE FROM stars WHERE starid < 5000", 11001, false,
     kGuru08No2, false},

    // Chapter 9 on this galaxy only for what needs no real disc; its
    // flattening is judged on the generated galaxy below.
    {"Ch9FewStars", 8, "UPDATE stars SET z = 0 WHERE starid > 10000 AND starid < 15000", 19999,
     false, kTooFewStars, false},
    {"Ch9NoStarsTable", 8, "DROP TABLE stars", kView, false, kNotRight, false},

    {"LastEntryNoCheck", 20, "", 0, true, nullptr, false},
    {"NoSelection", -1, "", 0, true, nullptr, false},
};

void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

class JudgeCases : public testing::TestWithParam<JudgeCase> {
  protected:
    virtual const char* Galaxy() const { return kGalaxy; }
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(m_db, Galaxy(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_db); }

    Verdict Judge(const JudgeCase& c) {
        if (*c.learnerSql) {
            EXPECT_TRUE(RunQuery(m_db, c.learnerSql, m_user).succeeded);
        }
        const CheckQuery run = [this](const char* sql, ResultTable& into) {
            ++m_checkQueries;
            RunCheckQuery(m_db, sql, into);
        };
        return JudgeExercise(c.chapter, m_user, m_check, c.starCount, run);
    }
    // Judges the case and holds the verdict against it.
    void ExpectVerdict(const JudgeCase& c);

    sqlite3* m_db = nullptr;
    ResultTable m_user;
    ResultTable m_check;
    int m_checkQueries = 0;
};

std::string Name(const char* page) { return page ? page : "(none)"; }

using support::EndsWith;

void JudgeCases::ExpectVerdict(const JudgeCase& c) {
    const Verdict verdict = Judge(c);
    EXPECT_EQ(verdict.passed, c.passed);
    EXPECT_EQ(Name(verdict.page), Name(c.page));
    EXPECT_EQ(verdict.sceneChanged, c.sceneChanged);
    if (verdict.page) {
        // A pass always shows an "ok" page, a fail never does; either is one
        // the archive is checked for.
        EXPECT_EQ(EndsWith(verdict.page, "ok.htm"), verdict.passed);
        const auto named = [&](const char* entry) { return Name(entry) == verdict.page; };
        EXPECT_NE(std::find_if(std::begin(kArchiveEntries), std::end(kArchiveEntries), named),
                  std::end(kArchiveEntries));
    } else {
        EXPECT_EQ(m_checkQueries, 0);
    }
}

TEST_P(JudgeCases, GivesVerdict) { ExpectVerdict(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Chapters, JudgeCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return info.param.name;
                         });

int Count(sqlite3* db, const char* sql) {
    ResultTable table;
    RunQuery(db, sql, table);
    return std::atoi(table.Cell(1, 0).c_str());
}

// The 25k galaxy as the generator builds it, made once and copied into each
// case's connection: its disc is symmetric about the plane, as the learner's is.
class GeneratedGalaxyCases : public JudgeCases {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(sqlite3_open(":memory:", &s_master), SQLITE_OK);
        ASSERT_TRUE(FillGalaxy(s_master, 1, nullptr).succeeded);
    }
    static void TearDownTestSuite() {
        sqlite3_close(s_master);
        s_master = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(s_master, nullptr);
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        sqlite3_backup* copy = sqlite3_backup_init(m_db, "main", s_master, "main");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
        EXPECT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
    }
    static sqlite3* s_master;
};

sqlite3* GeneratedGalaxyCases::s_master = nullptr;

#define CH9_BAND_UPDATE(set) "UPDATE stars SET " set " WHERE starid > 10000 AND starid < 15000"

// The band 10001..14999 is judged by its thickness against the rest's and
// against its own as generated: z scaled by about 0.55 or less passes, 0.6
// does not.
const JudgeCase kGeneratedGalaxyCases[] = {
    {"Ch9SuggestedUpdate", 8, CH9_BAND_UPDATE("z = z * 0.3"), kView, true, kGuru09Ok, false},
    {"Ch9Halved", 8, CH9_BAND_UPDATE("z = z * 0.5"), kView, true, kGuru09Ok, false},
    {"Ch9ScaledBy055", 8, CH9_BAND_UPDATE("z = z * 0.55"), kView, true, kGuru09Ok, false},
    {"Ch9IntoThePlane", 8, CH9_BAND_UPDATE("z = 0"), kView, true, kGuru09Ok, false},
    {"Ch9ScaledBy06", 8, CH9_BAND_UPDATE("z = z * 0.6"), kView, false, kNotRight, false},
    {"Ch9Unchanged", 8, "SELECT 1", kView, false, kNotRight, false},
    // A shift moves the plain mean of z by as much as flattening does.
    {"Ch9Shifted", 8, CH9_BAND_UPDATE("z = z - 0.0001"), kView, false, kNotRight, false},
    {"Ch9BandDeleted", 8, "DELETE FROM stars WHERE starid > 10000 AND starid < 15000", kView, false,
     kNotRight, false},
    {"Ch9BandThinnedByDeleting", 8,
     "DELETE FROM stars WHERE starid > 10000 AND starid < 15000 AND abs(z) > 0.01", kView, false,
     kNotRight, false},
    {"Ch9WholeGalaxyFlattened", 8, "UPDATE stars SET z = z * 0.3", kView, false, kNotRight, false},
    {"Ch9OtherStarsFlattened", 8, "UPDATE stars SET z = z * 0.3 WHERE starid > 15000", kView, false,
     kNotRight, false},
    // The band is judged against where the generator put it too: the rest
    // made thicker leaves the band as it was.
    {"Ch9OtherStarsThickened", 8,
     "UPDATE stars SET z = z * 2 WHERE starid < 10000 OR starid > 15000", kView, false, kNotRight,
     false},
    {"Ch9ThickenedAndBarelyFlattened", 8,
     "UPDATE stars SET z = z * 2 WHERE starid < 10000 OR starid > 15000;" CH9_BAND_UPDATE(
         "z = z * 0.9"),
     kView, false, kNotRight, false},
    // The menu's shrinking of the whole galaxy flattens the band no more than the rest.
    {"Ch9Shrunk", 8, "UPDATE stars SET x = x * 0.5, y = y * 0.5, z = z * 0.5", kView, false,
     kNotRight, false},
    {"Ch9ShrunkThenFlattened", 8,
     "UPDATE stars SET x = x * 0.5, y = y * 0.5, z = z * 0.5;" CH9_BAND_UPDATE("z = z * 0.5"),
     kView, true, kGuru09Ok, false},
};

TEST_P(GeneratedGalaxyCases, GivesVerdict) { ExpectVerdict(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Chapters, GeneratedGalaxyCases, testing::ValuesIn(kGeneratedGalaxyCases),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return info.param.name;
                         });

TEST_F(JudgeCases, Ch8EndsTheTransactionAndBringsTheStarsBack) {
    const Verdict verdict = Judge(
        {"", 7, "BEGIN; DELETE FROM stars WHERE starid < 10000", 6001, true, kGuru08Ok, true});
    EXPECT_TRUE(verdict.passed);
    EXPECT_NE(sqlite3_get_autocommit(m_db), 0);
    EXPECT_EQ(Count(m_db, "SELECT count(*) FROM stars"), 16000);
}

TEST_F(JudgeCases, Ch8WithoutTransactionLeavesTheDeleteDone) {
    Judge({"", 7, "DELETE FROM stars WHERE starid < 10000", 6001, false, kGuru08No3, true});
    EXPECT_EQ(Count(m_db, "SELECT count(*) FROM stars"), 6001);
}

TEST_F(JudgeCases, ChecksLeaveTheLearnersResultAlone) {
    Judge({"", 4, "SELECT SUM(y)/SUM(x) AS ratio FROM stars", kView, false, kGuru05No, false});
    EXPECT_EQ(m_user.m_rowCount, 2);
    EXPECT_EQ(m_user.Cell(0, 0), "ratio");
}

TEST(ChapterChecks, NoConnectionMeansNoRows) {
    ResultTable table;
    table.Cell(1, 0) = "left over";
    RunCheckQuery(nullptr, "SELECT 1", table);
    EXPECT_EQ(table.m_rowCount, 0);
    EXPECT_EQ(table.Cell(1, 0), "left over");
}

// The learner's schema cannot make a check hang or crash: a stars view of
// thirty million rows ends in the check's budget with no row, and empty
// results reported row-less by a pragma read as no rows.
TEST(ChapterChecks, ChecksEndAndTakeEmptyResults) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA empty_result_callbacks=1; CREATE TABLE hilight (starid);"
                           "CREATE VIEW stars AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                           "SELECT i+1 FROM c WHERE i<30000000) SELECT i AS starid, 1.0 AS x, "
                           "2.0 AS y, 0.5 AS z FROM c",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const char* sql : {"SELECT SUM(y/x) FROM stars", "SELECT * from hilight"}) {
        ResultTable table;
        RunCheckQuery(db, sql, table);
        EXPECT_EQ(table.m_rowCount, 0) << sql;
    }
    sqlite3_close(db);
}

// Chapters 10 to 20 need planets and moons, intensities that differ and
// classes of unequal size: a galaxy of 25000 stars of their own. Class -3, -1
// and 1 have more than 1800 stars each, the others fewer; every seventh star
// has 1 to 5 planets (star 7 three, stars 1 to 6 and 8 to 10 none); the
// planets of stars 6979, 13958 and 20937 (of class 4 and -3) are above radius
// 99.99, those of star 2800 (class 1) just below it; the planets of stars with
// an even starid have a moon each.
constexpr const char* kLaterGalaxy =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x DOUBLE NOT NULL, "
    "y DOUBLE NOT NULL, z DOUBLE NOT NULL, class INTEGER NOT NULL, intensity DOUBLE NOT NULL);"
    "CREATE TABLE hilight (starid INTEGER UNIQUE);"
    "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, starid INTEGER NOT NULL, "
    "orbitdistance DOUBLE NOT NULL, name TEXT, color INTEGER NOT NULL, radius INTEGER);"
    "CREATE TABLE moons (moonid INTEGER PRIMARY KEY, planetid INTEGER NOT NULL, "
    "orbitdistance DOUBLE NOT NULL, name TEXT, color INTEGER NOT NULL, radius INTEGER);"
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

constexpr const char* kCh11Answer =
    "INSERT INTO hilight SELECT starid FROM (SELECT starid, COUNT(*) AS n FROM planets GROUP BY "
    "starid) WHERE n = (SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM planets GROUP BY starid))";
#define CH12_FIRST_TEN "INSERT INTO hilight SELECT starid FROM stars WHERE starid <= 10;"
constexpr const char* kCh12Answer = CH12_FIRST_TEN
    "SELECT s.name, p.name FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
    "WHERE s.starid IN (SELECT starid FROM hilight)";
#define CH13_HIGHLIGHT \
    "INSERT INTO hilight SELECT starid FROM stars WHERE intensity > 0.18 AND class = 0"
constexpr const char* kCh13Answer =
    "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;"
    "INSERT INTO hilight SELECT starid FROM bright WHERE class = 0";
#define CH14_FILL                                                                                 \
    "INSERT INTO expedition (starid, note) SELECT starid, 'bright' FROM stars WHERE intensity > " \
    "0.195;"
#define CH14_ANSWER "CREATE TABLE expedition (starid INTEGER, note TEXT);" CH14_FILL
#define CH15_TABLE                                                                         \
    "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, " \
    "note TEXT NOT NULL CHECK (note <> ''));" CH14_FILL
#define CH16_COLUMN                                                                     \
    "ALTER TABLE expedition ADD COLUMN planets INTEGER;"                                \
    "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets p WHERE p.starid = " \
    "expedition.starid);"
constexpr const char* kCh17Answer =
    "SELECT class, COUNT(*) FROM stars GROUP BY class HAVING COUNT(*) > 1800";
constexpr const char* kCh18Answer =
    "INSERT INTO hilight SELECT starid FROM planets EXCEPT "
    "SELECT p.starid FROM planets p, moons m WHERE m.planetid = p.planetid";
#define CH19_TABLE "CREATE TABLE sightings (starid INTEGER, seen TEXT);"
#define CH19_ANSWER                                             \
    CH19_TABLE                                                  \
    "CREATE TRIGGER log_hilight AFTER INSERT ON hilight BEGIN " \
    "INSERT INTO sightings (starid, seen) VALUES (NEW.starid, datetime('now')); END"

const JudgeCase kLaterCases[] = {
    {"Ch10CommaJoin", 9,
     "SELECT DISTINCT s.class FROM stars s, planets p WHERE p.starid = s.starid AND p.radius > "
     "99.99",
     kView, true, kGuru10Ok, false},
    {"Ch10JoinAnyCaseOrdered", 9,
     "select distinct STARS.Class from planets join stars on stars.starid = planets.starid "
     "where planets.radius > 99.99 order by 1 desc",
     kView, true, kGuru10Ok, false},
    {"Ch10Subquery", 9,
     "SELECT DISTINCT class AS c FROM stars WHERE starid IN "
     "(SELECT starid FROM planets WHERE radius > 99.99)",
     kView, true, kGuru10Ok, false},
    {"Ch10TwoColumns", 9,
     "SELECT DISTINCT s.class, s.starid FROM stars s, planets p WHERE p.starid = s.starid "
     "AND p.radius > 99.99",
     kView, false, kGuru10No1, false},
    {"Ch10NoDistinct", 9,
     "SELECT s.class FROM stars s, planets p WHERE p.starid = s.starid AND p.radius > 99.99", kView,
     false, kGuru10No2, false},
    {"Ch10NoJoinCondition", 9,
     "SELECT DISTINCT s.class FROM stars s, planets p WHERE p.radius > 99.99", kView, false,
     kGuru10No3, false},
    {"Ch10NoRows", 9, "SELECT DISTINCT class FROM stars WHERE 0", kView, false, kGuru10No3, false},
    {"Ch10NoPlanets", 9,
     "DELETE FROM planets; SELECT DISTINCT s.class FROM stars s, planets p "
     "WHERE p.starid = s.starid",
     kView, false, kNot25k, false},
    {"Ch10PlanetsDropped", 9, "DROP TABLE planets", kView, false, kNot25k, false},

    {"Ch11Subquery", 10, kCh11Answer, kView, true, kGuru11Ok, false},
    {"Ch11SubqueryInWhere", 10,
     "insert into hilight select starid from stars s where (select count(*) from planets p "
     "where p.starid = s.starid) = (select max(n) from (select count(*) as n from planets "
     "group by starid))",
     kView, true, kGuru11Ok, false},
    {"Ch11NothingHighlighted", 10, "DELETE FROM hilight", kView, false, kGuru11No1, false},
    {"Ch11HilightDropped", 10, "DROP TABLE hilight", kView, false, kGuru11No1, false},
    {"Ch11OldHighlight", 10, "INSERT INTO hilight VALUES (1);", kView, false, kGuru11No2, false},
    {"Ch11OnlyOne", 10,
     "INSERT INTO hilight SELECT starid FROM planets GROUP BY starid ORDER BY COUNT(*) DESC "
     "LIMIT 1",
     kView, false, kGuru11No3, false},

    {"Ch12LeftJoin", 11, kCh12Answer, kView, true, kGuru12Ok, false},
    {"Ch12FromHilightAnyCase", 11,
     CH12_FIRST_TEN
     "select S.NAME, P.Name from hilight h join stars s using (starid) left outer join "
     "planets p on s.starid = p.starid order by 2 desc",
     kView, true, kGuru12Ok, false},
    {"Ch12InnerJoin", 11,
     CH12_FIRST_TEN "SELECT s.name, p.name FROM stars s JOIN planets p ON p.starid = s.starid "
                    "WHERE s.starid IN (SELECT starid FROM hilight)",
     kView, false, kGuru12No1, false},
    {"Ch12StarNamesOnly", 11,
     CH12_FIRST_TEN "SELECT s.name FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
                    "WHERE s.starid <= 10",
     kView, false, kGuru12No2, false},
    {"Ch12NoJoinCondition", 11,
     CH12_FIRST_TEN
     "SELECT s.name, p.name FROM stars s LEFT JOIN planets p WHERE s.starid <= 10 LIMIT 50",
     kView, false, kGuru12No2, false},
    {"Ch12NotTheFirstTen", 11,
     "INSERT INTO hilight VALUES (7); SELECT s.name, p.name FROM stars s LEFT JOIN planets p "
     "ON p.starid = s.starid WHERE s.starid IN (SELECT starid FROM hilight)",
     kView, false, kGuru12No3, false},

    // Stars 1 to 10 deleted (chapter 8 without a transaction): the task
    // cannot be done on this galaxy.
    {"Ch12FirstStarsDeleted", 11,
     "DELETE FROM stars WHERE starid < 10000;" CH12_FIRST_TEN
     "SELECT s.name, p.name FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
     "WHERE s.starid IN (SELECT starid FROM hilight)",
     kView, false, kNot25k, false},

    {"Ch13View", 12, kCh13Answer, kView, true, kGuru13Ok, false},
    {"Ch13ViewOfTwoColumns", 12,
     "create view Bright (starid, class) as select starid, class from stars "
     "where intensity * 225 > 40.5;"
     "insert into hilight select starid from stars where starid in (select starid from bright "
     "where class = 0)",
     kView, true, kGuru13Ok, false},
    {"Ch13NoView", 12,
     "INSERT INTO hilight SELECT starid FROM stars WHERE intensity > 0.18 AND class = 0", kView,
     false, kGuru13No1, false},
    {"Ch13ViewDropped", 12, "CREATE VIEW bright AS SELECT * FROM stars; DROP VIEW bright", kView,
     false, kGuru13No1, false},
    {"Ch13WrongThreshold", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.19;"
     "INSERT INTO hilight SELECT starid FROM stars WHERE intensity > 0.18 AND class = 0",
     kView, false, kGuru13No2, false},
    // Every bright star is in the view, but not once: the task's view has a
    // row per star.
    {"Ch13ViewRepeatsRows", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18 UNION ALL "
     "SELECT * FROM stars WHERE intensity > 0.19;" CH13_HIGHLIGHT,
     kView, false, kGuru13No2, false},
    {"Ch13ViewRowPerPlanet", 12,
     "CREATE VIEW bright AS SELECT s.* FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
     "WHERE s.intensity > 0.18;" CH13_HIGHLIGHT,
     kView, false, kGuru13No2, false},
    {"Ch13ViewWithoutStarid", 12,
     "CREATE VIEW bright AS SELECT name FROM stars WHERE intensity > 0.18", kView, false,
     kGuru13No2, false},
    {"Ch13WrongClass", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;"
     "INSERT INTO hilight SELECT starid FROM bright WHERE class = 1",
     kView, false, kGuru13No3, false},
    {"Ch13NothingHighlighted", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18", kView, false, kGuru13No3,
     false},

    {"Ch14Table", 13, CH14_ANSWER, kView, true, kGuru14Ok, false},
    {"Ch14AnyCaseMoreColumns", 13,
     "create table EXPEDITION (StarID integer, Note text, visited text);"
     "insert into expedition (starid, note) select starid, name from stars "
     "where intensity > 0.195",
     kView, true, kGuru14Ok, false},
    {"Ch14NoTable", 13, "SELECT 1", kView, false, kGuru14No1, false},
    {"Ch14TableDropped", 13, "CREATE TABLE expedition (starid, note); DROP TABLE expedition", kView,
     false, kGuru14No1, false},
    {"Ch14WrongColumns", 13,
     "CREATE TABLE expedition (star INTEGER, note TEXT);"
     "INSERT INTO expedition SELECT starid, 'bright' FROM stars WHERE intensity > 0.195",
     kView, false, kGuru14No2, false},
    {"Ch14Empty", 13, "CREATE TABLE expedition (starid INTEGER, note TEXT)", kView, false,
     kGuru14No3, false},
    {"Ch14FilledTwice", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);" CH14_FILL CH14_FILL, kView, false,
     kGuru14No3, false},
    {"Ch14TooMany", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);"
     "INSERT INTO expedition SELECT starid, 'bright' FROM stars WHERE intensity > 0.19",
     kView, false, kGuru14No3, false},

    {"Ch14NoBrightStarsLeft", 13, "DELETE FROM stars WHERE intensity > 0.195;" CH14_ANSWER, kView,
     false, kNot25k, false},

    {"Ch15Constraints", 14, CH15_TABLE, kView, true, kGuru15Ok, false},
    {"Ch15TableConstraints", 14,
     "CREATE TABLE expedition (visit INTEGER, starid INTEGER NOT NULL, note TEXT "
     "CHECK (length(note) > 0), PRIMARY KEY (visit), UNIQUE (starid));" CH14_FILL,
     kView, true, kGuru15Ok, false},
    // The engine's own conflict clause would replace the old row; the check
    // asks whether a second row for a star can get in.
    {"Ch15UniqueReplacing", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE ON "
     "CONFLICT REPLACE, note TEXT CHECK (note <> ''));" CH14_FILL,
     kView, true, kGuru15Ok, false},
    {"Ch15InOpenTransaction", 14, "BEGIN;" CH15_TABLE, kView, true, kGuru15Ok, false},
    {"Ch15NoBrightStarsLeft", 14, "DELETE FROM stars WHERE intensity > 0.195;" CH15_TABLE, kView,
     false, kNot25k, false},
    {"Ch15NoTable", 14, "SELECT 1", kView, false, kGuru15No1, false},
    {"Ch15RefusesGoodRows", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, "
     "note TEXT CHECK (note = 'bright'));" CH14_FILL,
     kView, false, kGuru15No1, false},
    {"Ch15NoPrimaryKey", 14, CH14_ANSWER, kView, false, kGuru15No2, false},
    {"Ch15NullAccepted", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER UNIQUE, "
     "note TEXT CHECK (note <> ''));" CH14_FILL,
     kView, false, kGuru15No3, false},
    {"Ch15StaridAsRowid", 14,
     "CREATE TABLE expedition (starid INTEGER PRIMARY KEY NOT NULL, note TEXT CHECK (note <> "
     "''));" CH14_FILL,
     kView, false, kGuru15No3, false},
    {"Ch15TwiceAccepted", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL, "
     "note TEXT CHECK (note <> ''));" CH14_FILL,
     kView, false, kGuru15No4, false},
    // Unique only together with the note: the same star with another note gets in.
    {"Ch15UniqueWithNote", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL, "
     "note TEXT CHECK (note <> ''), UNIQUE (starid, note));" CH14_FILL,
     kView, false, kGuru15No4, false},
    {"Ch15EmptyNoteAccepted", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, "
     "note TEXT NOT NULL);" CH14_FILL,
     kView, false, kGuru15No5, false},

    {"Ch16Column", 15, CH15_TABLE CH16_COLUMN, kView, true, kGuru16Ok, false},
    {"Ch16DefaultZero", 15,
     CH14_ANSWER
     ";alter table expedition add planets integer default 0;"
     "update expedition set planets = (select count(*) from planets where planets.starid = "
     "expedition.starid) where starid in (select starid from planets)",
     kView, true, kGuru16Ok, false},
    {"Ch16NoColumn", 15, CH15_TABLE, kView, false, kGuru16No1, false},
    {"Ch16NotFilled", 15, CH15_TABLE "ALTER TABLE expedition ADD COLUMN planets INTEGER", kView,
     false, kGuru16No2, false},
    {"Ch16WrongNumbers", 15,
     CH15_TABLE "ALTER TABLE expedition ADD COLUMN planets INTEGER;"
                "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets)",
     kView, false, kGuru16No3, false},
    {"Ch16EmptyTable", 15, "CREATE TABLE expedition (starid INTEGER, note TEXT, planets INTEGER)",
     kView, false, kGuru16No3, false},
    {"Ch16NoPlanets", 15, CH15_TABLE CH16_COLUMN "DELETE FROM planets", kView, false, kNot25k,
     false},

    {"Ch17Having", 16, kCh17Answer, kView, true, kGuru17Ok, false},
    {"Ch17AliasesOrdered", 16,
     "select CLASS as c, count(starid) as n from stars group by class having n > 1800 "
     "order by n desc",
     kView, true, kGuru17Ok, false},
    {"Ch17ThroughAView", 16,
     "CREATE VIEW per_class AS SELECT class, COUNT(*) AS n FROM stars GROUP BY class;"
     "SELECT * FROM per_class WHERE n > 1800",
     kView, true, kGuru17Ok, false},
    {"Ch17NoHaving", 16, "SELECT class, COUNT(*) FROM stars GROUP BY class", kView, false,
     kGuru17No1, false},
    {"Ch17OneColumn", 16, "SELECT class FROM stars GROUP BY class HAVING COUNT(*) > 1800", kView,
     false, kGuru17No2, false},
    {"Ch17WrongThreshold", 16,
     "SELECT class, COUNT(*) FROM stars GROUP BY class HAVING COUNT(*) > 2976", kView, false,
     kGuru17No3, false},
    {"Ch17TooFewStars", 16, "DELETE FROM stars WHERE starid > 10000;", kView, false, kNot25k,
     false},

    {"Ch18Except", 17, kCh18Answer, kView, true, kGuru18Ok, false},
    {"Ch18NotIn", 17,
     "insert into hilight select starid from stars where starid in (select starid from "
     "planets) "
     "and starid not in (select p.starid from planets p join moons m on m.planetid = "
     "p.planetid)",
     kView, true, kGuru18Ok, false},
    {"Ch18NotInUsing", 17,
     "INSERT INTO hilight SELECT DISTINCT starid FROM planets WHERE starid NOT IN "
     "(SELECT p.starid FROM planets p JOIN moons m USING (planetid))",
     kView, true, kGuru18Ok, false},
    {"Ch18AllWithPlanets", 17, "INSERT INTO hilight SELECT DISTINCT starid FROM planets", kView,
     false, kGuru18No1, false},
    {"Ch18Intersect", 17,
     "INSERT INTO hilight SELECT starid FROM planets INTERSECT "
     "SELECT p.starid FROM planets p, moons m WHERE m.planetid = p.planetid",
     kView, false, kGuru18No1, false},
    {"Ch18OldHighlight", 17, "INSERT INTO hilight VALUES (1);", kView, false, kGuru18No2, false},
    {"Ch18NothingHighlighted", 17, "DELETE FROM hilight", kView, false, kGuru18No3, false},
    {"Ch18NoMoons", 17, "DROP TABLE moons", kView, false, kNot25k, false},

    {"Ch19Trigger", 18, CH19_ANSWER, kView, true, kGuru19Ok, false},
    {"Ch19BeforeInsert", 18,
     CH19_TABLE "create trigger Seen before insert on HILIGHT for each row begin "
                "insert into sightings (starid) values (new.starid); end",
     kView, true, kGuru19Ok, false},
    {"Ch19InOpenTransaction", 18, "BEGIN;" CH19_ANSWER, kView, true, kGuru19Ok, false},
    // One row for each star put in, no more: a trigger that logs every
    // highlight again writes the new star once, and the others anew.
    {"Ch19RelogsEveryHighlight", 18,
     CH19_TABLE "CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                "INSERT INTO sightings (starid) SELECT starid FROM hilight; END",
     kView, false, kGuru19No2, false},
    {"Ch19RelogsWithAHighlight", 18,
     CH19_TABLE "INSERT INTO hilight VALUES (5); CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                "INSERT INTO sightings (starid) SELECT starid FROM hilight; END",
     kView, false, kGuru19No2, false},
    {"Ch19TwoLoggingTriggers", 18,
     CH19_ANSWER "; CREATE TRIGGER again AFTER INSERT ON hilight BEGIN "
                 "INSERT INTO sightings (starid) VALUES (NEW.starid); END",
     kView, false, kGuru19No2, false},
    // Old sightings stay as they are.
    {"Ch19WithOldSightings", 18,
     CH19_ANSWER "; INSERT INTO hilight VALUES (1), (3); DELETE FROM hilight WHERE starid = 1",
     kView, true, kGuru19Ok, false},

    {"Ch19NoTrigger", 18, CH19_TABLE, kView, false, kGuru19No1, false},
    {"Ch19OnUpdate", 18,
     CH19_TABLE "CREATE TRIGGER t AFTER UPDATE ON hilight BEGIN "
                "INSERT INTO sightings (starid) VALUES (NEW.starid); END",
     kView, false, kGuru19No2, false},
    {"Ch19OtherTable", 18,
     CH19_TABLE "CREATE TABLE log (starid INTEGER); CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                "INSERT INTO log VALUES (NEW.starid); END",
     kView, false, kGuru19No2, false},
    {"Ch19SightingsDropped", 18, CH19_ANSWER "; DROP TABLE sightings", kView, false, kGuru19No2,
     false},

    {"Ch20Index", 19, "CREATE INDEX planets_radius ON planets (radius)", kView, true, kGuru20Ok,
     false},
    {"Ch20TwoColumnIndex", 19, "create index BIG on PLANETS (Radius, name)", kView, true, kGuru20Ok,
     false},
    {"Ch20NoIndex", 19, "SELECT name FROM planets WHERE radius > 99.99", kView, false, kGuru20No1,
     false},
    {"Ch20WrongTable", 19, "CREATE INDEX moons_radius ON moons (radius)", kView, false, kGuru20No1,
     false},
    // The index is read from end to end: a SCAN, however covering.
    {"Ch20RadiusNotFirst", 19, "CREATE INDEX planets_name ON planets (name, radius)", kView, false,
     kGuru20No1, false},
    {"Ch20PlanetsDropped", 19, "DROP TABLE planets", kView, false, kGuru20No1, false},
};

class LaterJudgeCases : public JudgeCases {
  protected:
    const char* Galaxy() const override { return kLaterGalaxy; }
};

TEST_P(LaterJudgeCases, GivesVerdict) { ExpectVerdict(GetParam()); }

INSTANTIATE_TEST_SUITE_P(LaterChapters, LaterJudgeCases, testing::ValuesIn(kLaterCases),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return info.param.name;
                         });

// What a learner may have done to the database before pressing the button.
constexpr const char* kMishaps[] = {
    "DROP TABLE stars",
    "DROP TABLE hilight",
    "DROP TABLE planets; DROP TABLE moons",
    "ALTER TABLE hilight RENAME COLUMN starid TO star",
    "ALTER TABLE planets RENAME TO worlds",
    "DELETE FROM stars",
    "BEGIN; DELETE FROM planets",
    "CREATE TABLE expedition (starid TEXT); CREATE TABLE sightings (x);"
    "CREATE VIEW bright AS SELECT 1 AS starid",
};

// The whole database as text, table by table.
std::string Dump(sqlite3* db) {
    std::string dump;
    ResultTable names;
    RunQuery(db, "SELECT name, sql FROM sqlite_master ORDER BY name", names);
    for (int r = 1; r < names.m_rowCount; ++r) {
        dump += names.Cell(r, 0) + ": " + names.Cell(r, 1) + "\n";
        if (names.Cell(r, 1).rfind("CREATE TABLE", 0) != 0) continue;
        ResultTable rows;
        RunQuery(db, "SELECT COUNT(*), TOTAL(rowid) FROM \"" + names.Cell(r, 0) + "\"", rows);
        dump += rows.Cell(1, 0) + " " + rows.Cell(1, 1) + "\n";
    }
    return dump;
}

// Whatever came before, each later check ends in a verdict, leaves every
// table as it found it and the learner's transaction as open or closed as it
// was.
TEST_F(LaterJudgeCases, SurviveMishapsAndLeaveTheDataAlone) {
    for (const char* mishap : kMishaps) {
        for (int chapter = 9; chapter <= 19; ++chapter) {
            SCOPED_TRACE(std::string(mishap) + " / chapter index " + std::to_string(chapter));
            ASSERT_EQ(sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK,
                      sqlite3_get_autocommit(m_db) == 0);
            sqlite3_close(m_db);
            SetUp();
            ASSERT_EQ(sqlite3_exec(m_db, mishap, nullptr, nullptr, nullptr), SQLITE_OK);
            const int autocommit = sqlite3_get_autocommit(m_db);
            const std::string before = Dump(m_db);
            const Verdict verdict = Judge({"", chapter, "", kView, false, nullptr, false});
            EXPECT_FALSE(verdict.passed);
            EXPECT_NE(verdict.page, nullptr);
            EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
            EXPECT_EQ(Dump(m_db), before);
        }
    }
}

// The trials of chapters 15 and 19 add rows only inside their savepoint.
TEST_F(LaterJudgeCases, TrialRowsAreRolledBack) {
    const struct {
        int chapter;
        const char* learnerSql;
    } trials[] = {{14, CH15_TABLE},
                  {14, "BEGIN;" CH15_TABLE},
                  {18, CH19_ANSWER},
                  {18, "BEGIN;" CH19_TABLE "CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                       "INSERT INTO sightings (starid) VALUES (NEW.starid); END"}};
    for (const auto& trial : trials) {
        SCOPED_TRACE(trial.learnerSql);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        SetUp();
        ASSERT_TRUE(RunQuery(m_db, trial.learnerSql, m_user).succeeded);
        const int autocommit = sqlite3_get_autocommit(m_db);
        const std::string before = Dump(m_db);
        EXPECT_TRUE(Judge({"", trial.chapter, "", kView, true, nullptr, false}).passed);
        EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
        EXPECT_EQ(Dump(m_db), before);
    }
}

// A trigger's RAISE(ROLLBACK), or a trial row stopped for running too long,
// ends the whole transaction: the trial's savepoint and the learner's own
// transaction with it.
#define CH15_ROLLBACK_ON(condition)                                    \
    "CREATE TRIGGER guard BEFORE INSERT ON expedition WHEN " condition \
    " BEGIN "                                                          \
    "SELECT RAISE(ROLLBACK, 'refused'); END;"
#define CH15_UNCHECKED_TABLE(constraints)                                             \
    "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER " constraints \
    ", note "                                                                         \
    "TEXT NOT NULL CHECK (note <> ''));" CH14_FILL

struct TrialCase {
    const char* name;
    int chapter;
    const char* learnerSql;
    const char* page;
    // The learner's transaction, open or not, and every table stay as they were.
    bool dataKept;
};

const TrialCase kTrialCases[] = {
    // With the learner's transaction open, a trigger that can roll back
    // means no trial at all.
    {"Ch15RollbackTriggerInTransaction", 14,
     "BEGIN;" CH15_TABLE CH15_ROLLBACK_ON("NEW.note = 'guru'"), kTrialRefused, true},
    {"Ch19RollbackTriggerInTransaction", 18,
     "BEGIN;" CH19_ANSWER "; CREATE TRIGGER guard BEFORE INSERT ON hilight BEGIN "
     "SELECT RAISE(ROLLBACK, 'no'); END",
     kTrialRefused, true},
    {"Ch19TemporaryRollbackTrigger", 18,
     "BEGIN;" CH19_ANSWER "; CREATE TEMP TRIGGER guard BEFORE INSERT ON hilight BEGIN "
     "SELECT RAISE(ROLLBACK, 'no'); END",
     kTrialRefused, true},
    // Without one, the rollback refuses the row as it would the learner's,
    // and the trial goes on in a savepoint of its own.
    {"Ch15RollbackRefusesNull", 14,
     CH15_UNCHECKED_TABLE("UNIQUE") CH15_ROLLBACK_ON("NEW.starid IS NULL"), kGuru15Ok, true},
    {"Ch15RollbackThenTwiceTaken", 14,
     CH15_UNCHECKED_TABLE("") CH15_ROLLBACK_ON("NEW.starid IS NULL"), kGuru15No4, true},
    // A trial row stopped inside the learner's transaction takes it along;
    // the verdict says so and the view reloads.
    {"Ch15EndlessTriggerInTransaction", 14,
     "BEGIN;" CH15_TABLE
     "CREATE TRIGGER slow BEFORE INSERT ON expedition BEGIN SELECT COUNT(*) FROM (WITH "
     "RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT i FROM c); END",
     kTrialRolledBack, false},
};

TEST_F(LaterJudgeCases, TrialsKeepTheLearnersTransaction) {
    for (const TrialCase& c : kTrialCases) {
        SCOPED_TRACE(c.name);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        SetUp();
        ASSERT_TRUE(RunQuery(m_db, c.learnerSql, m_user).succeeded);
        const int autocommit = sqlite3_get_autocommit(m_db);
        const std::string before = Dump(m_db);
        const Verdict verdict = Judge({"", c.chapter, "", kView, false, nullptr, false});
        EXPECT_EQ(Name(verdict.page), Name(c.page));
        EXPECT_EQ(verdict.passed, EndsWith(c.page, "ok.htm"));
        EXPECT_EQ(verdict.sceneChanged, !c.dataKept);
        if (c.dataKept) {
            EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
            EXPECT_EQ(Dump(m_db), before);
        } else {
            EXPECT_NE(sqlite3_get_autocommit(m_db), 0) << "the trial left a transaction open";
        }
    }
}

}  // namespace
