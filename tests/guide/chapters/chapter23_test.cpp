// Chapter 23, WITH RECURSIVE: the stars counted in rings 0 to 7 around the
// galaxy's centre, the empty ones with 0. On the later chapters' galaxy
// the stars lie within 1.06 of the centre: rings 0 to 4 hold 3448, 7946,
// 6697, 6457 and 452 stars, rings 5 to 7 none.
#include <gtest/gtest.h>

#include "guide/chapters.h"
#include "tests/guide/later_cases.h"

namespace {

using judging::JudgeCase;

// Pairs SQL scripts with the verdict page each should bring and, for some, a piece of text
// expected with it. The macros are string literals that join into whole scripts, so a leading or
// trailing space in a fragment is part of the SQL. Two tables feed two parameterized suites:
// answers right and wrong, and scripts that spoil the run or its surroundings. Chapters are
// indexed from 0, so chapter 23 is 22.
constexpr int kChapter = 22;

// The seed is 0 and 6 still yields 7, but 7 yields nothing, so the recursion ends with eight rows.
// Cases append a SELECT, or a comma and another CTE.
#define CH23_RINGS \
    "WITH RECURSIVE rings(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM rings WHERE n < 7) "
#define CH23_IN_RING(lower, upper)                                                             \
    "sqrt(s.x * s.x + s.y * s.y) >= " lower " * 0.25 AND sqrt(s.x * s.x + s.y * s.y) < " upper \
    " * 0.25"
// The distance test has to stay in ON, as in WHERE it would drop the rows LEFT JOIN fills with
// NULL. COUNT(s.starid) skips those NULLs, which gives rings 5 to 7 their 0.
#define CH23_ANSWER                                                                           \
    CH23_RINGS "SELECT r.n, COUNT(s.starid) FROM rings r LEFT JOIN stars s ON " CH23_IN_RING( \
        "r.n", "(r.n + 1)") " GROUP BY r.n ORDER BY r.n"
// The cast cuts off the fraction: 1.06 / 0.25 = 4.24 gives ring 4.
#define CH23_RING_OF "CAST(sqrt(x * x + y * y) / 0.25 AS INTEGER)"

// Ch23PlainGroupBy returns only the five rings that hold stars. COUNT(*) counts the NULL-filled
// row, so Ch23CountStar shows 1 for rings 5 to 7. Ch23TypedIn has the right figures for this
// galaxy and must still fail.
const JudgeCase kCases[] = {
    {"Ch23Answer", kChapter, CH23_ANSWER, true, kGuru23Ok, false},
    // Other ways: a count in a subquery per ring, the counts grouped and
    // joined with COALESCE, the rings as VALUES, a look first.
    {"Ch23SubqueryPerRing", kChapter,
     CH23_RINGS "SELECT n AS ring, (SELECT COUNT(*) FROM stars WHERE " CH23_RING_OF
                " = rings.n) AS stars FROM rings ORDER BY 1",
     true, kGuru23Ok, false},
    {"Ch23GroupedAndJoined", kChapter,
     CH23_RINGS ", counted AS (SELECT " CH23_RING_OF
                " AS n, COUNT(*) AS c FROM stars GROUP BY 1) SELECT rings.n, COALESCE(counted.c, "
                "0) FROM rings LEFT JOIN counted USING (n) ORDER BY rings.n",
     true, kGuru23Ok, false},
    {"Ch23RingsAsValues", kChapter,
     "with rings(n) as (values (0), (1), (2), (3), (4), (5), (6), (7)) select r.n, "
     "count(s.starid) from rings r left join main.stars s on " CH23_IN_RING(
         "r.n", "(r.n + 1)") " group by r.n order by r.n",
     true, kGuru23Ok, false},
    {"Ch23LookFirst", kChapter, CH23_RINGS "SELECT * FROM rings;" CH23_ANSWER, true, kGuru23Ok,
     false},

    {"Ch23PlainGroupBy", kChapter,
     "SELECT " CH23_RING_OF " AS ring, COUNT(*) FROM stars GROUP BY ring", false, kGuru23No1,
     false},
    {"Ch23CountStar", kChapter,
     CH23_RINGS "SELECT r.n, COUNT(*) FROM rings r LEFT JOIN stars s ON " CH23_IN_RING(
         "r.n", "(r.n + 1)") " GROUP BY r.n ORDER BY r.n",
     false, kGuru23No2, false},
    {"Ch23NullCounts", kChapter,
     CH23_RINGS ", counted AS (SELECT " CH23_RING_OF
                " AS n, COUNT(*) AS c FROM stars GROUP BY 1) SELECT rings.n, counted.c FROM "
                "rings LEFT JOIN counted USING (n) ORDER BY rings.n",
     false, kGuru23No2, false},
    {"Ch23RingsFromOne", kChapter,
     "WITH RECURSIVE rings(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM rings WHERE n < 8) SELECT "
     "r.n, COUNT(s.starid) FROM rings r LEFT JOIN stars s ON " CH23_IN_RING(
         "r.n", "(r.n + 1)") " GROUP BY r.n ORDER BY r.n",
     false, kGuru23No3, false, "8 rows of 2 columns"},
    {"Ch23OutsideIn", kChapter,
     CH23_RINGS "SELECT r.n, COUNT(s.starid) FROM rings r LEFT JOIN stars s ON " CH23_IN_RING(
         "r.n", "(r.n + 1)") " GROUP BY r.n ORDER BY r.n DESC",
     false, kGuru23No3, false, "not in the rings' order"},
    {"Ch23TypedIn", kChapter,
     "VALUES (0, 3448), (1, 7946), (2, 6697), (3, 6457), (4, 452), (5, 0), (6, 0), (7, 0)", false,
     kGuru23No4, false},
    // Rings 5 to 7 typed in as empty, the others counted: right today only.
    {"Ch23EmptyRingsTypedIn", kChapter,
     "SELECT " CH23_RING_OF " AS ring, COUNT(*) FROM stars GROUP BY ring UNION ALL SELECT 5, 0 "
     "UNION ALL SELECT 6, 0 UNION ALL SELECT 7, 0 ORDER BY 1",
     false, kGuru23No4, false},
};

// SQLite looks up an unqualified name in temp before main, so the answer in Ch23TempStars counts
// only the stars with starid above 100.
const JudgeCase kBadInput[] = {
    {"Ch23TempStars", kChapter,
     "CREATE TEMP TABLE stars AS SELECT * FROM main.stars WHERE starid > 100;" CH23_ANSWER, false,
     kGuru23No3, false, "DROP TABLE temp.stars"},
    {"Ch23NoJournal", kChapter, "PRAGMA journal_mode = OFF;" CH23_ANSWER, false, kTrialSetting,
     false, "journal_mode"},
    {"Ch23QueryOnly", kChapter, "PRAGMA query_only = ON;" CH23_ANSWER, false, kTrialSetting, false,
     "query_only"},
    {"Ch23RollbackTrigger", kChapter,
     "BEGIN; CREATE TEMP TRIGGER t BEFORE UPDATE ON main.stars BEGIN SELECT RAISE(ROLLBACK, "
     "'no'); END;" CH23_ANSWER,
     false, kTrialRefused, false, "TEMP trigger"},
    {"Ch23StarsEmptied", kChapter, "DELETE FROM stars;" CH23_ANSWER, false, kNot25k, false},
    {"Ch23FailsAfterTheAnswer", kChapter, CH23_ANSWER "; SELECT * FROM nowhere", false, kRunFailed,
     false, "no such table: nowhere"},
};

// Each table needs a fixture class of its own: with one shared class, both tables would run
// through both tests.
class Chapter23Cases : public judging::LaterChapterCases {};
class Chapter23BadInput : public judging::LaterChapterCases {};

TEST_P(Chapter23Cases, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam());
}
TEST_P(Chapter23BadInput, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam(), false);
}

// GoogleTest requires these names to be unique within a suite and made of letters, digits and
// underscores.
const auto kName = [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Chapter23, Chapter23Cases, testing::ValuesIn(kCases), kName);
INSTANTIATE_TEST_SUITE_P(Chapter23, Chapter23BadInput, testing::ValuesIn(kBadInput), kName);

}  // namespace
