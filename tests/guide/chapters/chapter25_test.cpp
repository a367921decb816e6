// Chapter 25, running totals and LAG: the planets of star 112 outwards,
// the moons counted so far and the distance to the planet before. On the
// later chapters' galaxy star 112 has three planets at 5000, 10000 and
// 15000, each with one moon.
#include <gtest/gtest.h>

#include "guide/chapters.h"
#include "tests/guide/later_cases.h"

namespace {

using judging::JudgeCase;

// Checks the verdicts on queries that list one star's planets with a running moon count and the
// gap to the previous orbit. The wrong answers mostly keep the shared FROM part and change one
// window expression or the order, so that each should lead to the page for that one mistake. The
// answers that work and the scripts that disturb the schema or the connection run as separate
// suites. The index counts from 0, so 24 is chapter 25.
constexpr int kChapter = 24;

// LEFT JOIN keeps a planet without moons, and the grouping makes one row per planet however many
// moons it has. The window expressions placed before this text rely on the aliases p and m and on
// that grouping.
#define CH25_FROM                                                                              \
    " FROM planets p LEFT JOIN moons m ON m.planetid = p.planetid WHERE p.starid = 112 GROUP " \
    "BY p.planetid ORDER BY p.orbitdistance"
// The first row has no predecessor, so LAG and the difference are NULL there. For 5000, 10000 and
// 15000 the column reads NULL, 5000, 5000.
#define CH25_LAG "p.orbitdistance - LAG(p.orbitdistance) OVER (ORDER BY p.orbitdistance)"
// Windows are worked out after GROUP BY, which is why an aggregate can stand inside the SUM: the
// counts 1, 1, 1 become 1, 2, 3. The default frame takes in rows of equal distance, so two planets
// on the same orbit would show the same total.
#define CH25_RUNNING "SUM(COUNT(m.moonid)) OVER (ORDER BY p.orbitdistance)"
// There is no closing semicolon, so a case that adds a statement must bring one.
#define CH25_ANSWER "SELECT p.planetid, p.orbitdistance, " CH25_RUNNING ", " CH25_LAG CH25_FROM

// Ch25CorrelatedSubqueries matches LAG on the first row because MAX over no rows is NULL. Among
// the wrong ones, Ch25TotalOnEveryRow shows 3, 3, 3 and Ch25EachPlanetsOwn 1, 1, 1. Ch25Outermost
// still has the right value beside each planet, since its windows sort for themselves; only the
// order of the rows is wrong.
const JudgeCase kCases[] = {
    {"Ch25Answer", kChapter, CH25_ANSWER, true, kGuru25Ok, false},
    // Other ways: counts in a CTE, the frame written out, no window at all.
    {"Ch25CountsInCte", kChapter,
     "WITH c AS (SELECT p.planetid, p.orbitdistance, (SELECT COUNT(*) FROM moons m WHERE "
     "m.planetid = p.planetid) AS n FROM planets p WHERE p.starid = 112) SELECT planetid, "
     "orbitdistance, SUM(n) OVER (ORDER BY orbitdistance), orbitdistance - LAG(orbitdistance) "
     "OVER (ORDER BY orbitdistance) FROM c ORDER BY orbitdistance",
     true, kGuru25Ok, false},
    {"Ch25FrameWrittenOut", kChapter,
     "SELECT p.planetid, p.orbitdistance, SUM(COUNT(m.moonid)) OVER (ORDER BY p.orbitdistance "
     "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW), " CH25_LAG CH25_FROM,
     true, kGuru25Ok, false},
    {"Ch25CorrelatedSubqueries", kChapter,
     "SELECT p.planetid, p.orbitdistance, (SELECT COUNT(*) FROM moons m JOIN planets q ON "
     "q.planetid = m.planetid WHERE q.starid = 112 AND q.orbitdistance <= p.orbitdistance), "
     "p.orbitdistance - (SELECT MAX(q.orbitdistance) FROM planets q WHERE q.starid = 112 AND "
     "q.orbitdistance < p.orbitdistance) FROM planets p WHERE p.starid = 112 ORDER BY 2",
     true, kGuru25Ok, false},

    {"Ch25TotalOnEveryRow", kChapter,
     "SELECT p.planetid, p.orbitdistance, SUM(COUNT(m.moonid)) OVER (), " CH25_LAG CH25_FROM, false,
     kGuru25No1, false},
    {"Ch25EachPlanetsOwn", kChapter,
     "SELECT p.planetid, p.orbitdistance, COUNT(m.moonid), " CH25_LAG CH25_FROM, false, kGuru25No1,
     false},
    {"Ch25Lead", kChapter,
     "SELECT p.planetid, p.orbitdistance, " CH25_RUNNING
     ", LEAD(p.orbitdistance) OVER (ORDER BY p.orbitdistance) - p.orbitdistance" CH25_FROM,
     false, kGuru25No2, false},
    {"Ch25FirstDistanceZero", kChapter,
     "SELECT p.planetid, p.orbitdistance, " CH25_RUNNING
     ", p.orbitdistance - LAG(p.orbitdistance, 1, p.orbitdistance) OVER (ORDER BY "
     "p.orbitdistance)" CH25_FROM,
     false, kGuru25No2, false},
    {"Ch25Outermost", kChapter,
     "SELECT p.planetid, p.orbitdistance, " CH25_RUNNING ", " CH25_LAG
     " FROM planets p LEFT JOIN moons m ON m.planetid = p.planetid WHERE p.starid = 112 GROUP BY "
     "p.planetid ORDER BY p.orbitdistance DESC",
     false, kGuru25No3, false, "not the nearest planet first"},
    {"Ch25OtherStar", kChapter,
     "SELECT p.planetid, p.orbitdistance, " CH25_RUNNING ", " CH25_LAG
     " FROM planets p LEFT JOIN moons m ON m.planetid = p.planetid WHERE p.starid = 14 GROUP BY "
     "p.planetid ORDER BY p.orbitdistance",
     false, kGuru25No3, false, "planets of star 112"},
    // One moon each today: a row number and a typed-in distance fit.
    {"Ch25TypedIn", kChapter,
     "SELECT planetid, orbitdistance, ROW_NUMBER() OVER (ORDER BY orbitdistance), CASE WHEN "
     "orbitdistance > 5000 THEN 5000.0 END FROM planets WHERE starid = 112 ORDER BY orbitdistance",
     false, kGuru25No4, false},
    // The distances worked out, the moons counted by the row's place.
    {"Ch25MoonsByPlace", kChapter,
     "SELECT p.planetid, p.orbitdistance, ROW_NUMBER() OVER (ORDER BY p.orbitdistance), " CH25_LAG
     " FROM planets p WHERE p.starid = 112 ORDER BY 2",
     false, kGuru25No4, false},
};

// The temp table in the first case hides main.moons from the unqualified name in the answer, while
// planets and distances stay as they were, hence the page about the running total. In the trigger
// case the answer only reads, so the trigger does not fire during the script. The cases that drop
// or rename a table end in a harmless SELECT 1, so the script itself succeeds and the changed
// schema has to be noticed.
const JudgeCase kBadInput[] = {
    {"Ch25TempMoons", kChapter,
     "CREATE TEMP TABLE moons AS SELECT * FROM main.moons WHERE moonid < 0;" CH25_ANSWER, false,
     kGuru25No1, false, "DROP TABLE temp.moons"},
    {"Ch25NoJournal", kChapter, "PRAGMA journal_mode = OFF;" CH25_ANSWER, false, kTrialSetting,
     false, "journal_mode"},
    {"Ch25RollbackTrigger", kChapter,
     "BEGIN; CREATE TRIGGER t AFTER INSERT ON moons BEGIN SELECT RAISE(ROLLBACK, 'no'); "
     "END;" CH25_ANSWER,
     false, kTrialRefused, false, "a trigger of yours can end a transaction"},
    {"Ch25MoonsDropped", kChapter, "DROP TABLE moons; SELECT 1", false, kNot25k, false},
    {"Ch25PlanetsRenamed", kChapter, "ALTER TABLE planets RENAME TO worlds; SELECT 1", false,
     kNot25k, false},
    {"Ch25FailsAfterTheAnswer", kChapter, CH25_ANSWER "; SELECT * FROM nowhere", false, kRunFailed,
     false, "no such table: nowhere"},
};

// INSTANTIATE_TEST_SUITE_P binds a table to a fixture class, so the two tables stay apart only
// while the classes do.
class Chapter25Cases : public judging::LaterChapterCases {};
class Chapter25BadInput : public judging::LaterChapterCases {};

TEST_P(Chapter25Cases, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam());
}
TEST_P(Chapter25BadInput, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam(), false);
}

// The name becomes the last part of the test's full name, so a single case can be picked with a
// filter.
const auto kName = [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Chapter25, Chapter25Cases, testing::ValuesIn(kCases), kName);
INSTANTIATE_TEST_SUITE_P(Chapter25, Chapter25BadInput, testing::ValuesIn(kBadInput), kName);

}  // namespace
