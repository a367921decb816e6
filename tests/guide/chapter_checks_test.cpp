// The judgement of chapters 1 to 9 on a small galaxy in memory: the learner's
// SQL runs first, as the query editor would run it, then the judgement reads
// its last result, the star count and its own check queries on the same
// connection.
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
#include "tests/guide/judge_cases.h"
#include "tests/support/test_support.h"

namespace {

using judging::ChapterJudging;
using judging::Count;
using judging::JudgeCase;
using judging::kView;

// Stars 1 to 16000; x has both signs and is 0 for some stars, z is never 0,
// class runs through -3 to 10 (class 7 where starid % 14 is 10).
constexpr const char* kGalaxy =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x DOUBLE NOT NULL, "
    "y DOUBLE NOT NULL, z DOUBLE NOT NULL, class INTEGER NOT NULL, intensity DOUBLE NOT NULL);"
    "CREATE TABLE hilight (starid INTEGER UNIQUE);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000) "
    "INSERT INTO stars SELECT i, 'S' || i, ((i * 37) % 200) - 100, (i % 37) * 0.5, "
    "(i % 11) + 1, (i % 14) - 3, 0.5 FROM n;";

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
    {"Ch3ZRenamedZz", 2, "SELECT x, y, z AS zz FROM stars", kView, false, kNotRight, false},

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

class JudgeCases : public ChapterJudging {
  protected:
    const char* Galaxy() const override { return kGalaxy; }
};

TEST_P(JudgeCases, GivesVerdict) { ExpectVerdict(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Chapters, JudgeCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return info.param.name;
                         });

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
    {"Ch9AtExactlyTwentyThousandStars", 8, CH9_BAND_UPDATE("z = z * 0.3"), 20000, true, kGuru09Ok,
     false},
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

}  // namespace
