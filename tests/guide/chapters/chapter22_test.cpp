// Chapter 22, CASE, COALESCE and IS NULL: the stars 1 to 100, each with a
// word for its brightness and its number of planets, 0 for none. On the
// later chapters' galaxy stars 7, 14, .. 98 of the hundred have planets,
// (starid % 5) + 1 each; a star is bright where starid % 44 >= 33 and dim
// where it is 10 or less.
#include <gtest/gtest.h>

#include "guide/chapters.h"
#include "tests/guide/later_cases.h"

namespace {

using judging::JudgeCase;

// Chapter numbers passed to the judge count from zero, so chapter 22 is 21 here. Each row of both
// tables carries it.
constexpr int kChapter = 21;

// Both comparisons are strict, so an intensity of exactly 0.15 or 0.05 falls through to 'middle'.
// The text names s.intensity, so a query that pastes it in must call stars s.
#define CH22_WORD                                                                         \
    "CASE WHEN s.intensity > 0.15 THEN 'bright' WHEN s.intensity < 0.05 THEN 'dim' ELSE " \
    "'middle' END"
// Gives a row only to stars that have planets, so after a LEFT JOIN the n of the others is NULL,
// not 0. The parentheses let the same text stand as a joined table and as the body of WITH c AS.
#define CH22_COUNTS "(SELECT starid, COUNT(*) AS n FROM planets GROUP BY starid)"
// The WHERE tests the left table, so stars without planets stay in. On this galaxy star 35 comes
// out as bright with 35 % 5 + 1 = 1 planet, and star 36 as bright with 0. There is no semicolon at
// the end: cases that add a statement bring their own.
#define CH22_ANSWER                                             \
    "SELECT s.starid, " CH22_WORD                               \
    " AS brightness, COALESCE(c.n, 0) AS planets FROM stars s " \
    "LEFT JOIN " CH22_COUNTS " c ON c.starid = s.starid WHERE s.starid <= 100"

// The wrong answers differ in what they do to a star without planets, such as star 8. A comparison
// with NULL is never true, so c.n = NULL falls to ELSE and leaves NULL, while c.n <> NULL gives 0
// to every star, even star 7 with its 3 planets. The inner join keeps just 14 stars, and COUNT(*)
// counts the empty joined row as 1, where COUNT(p.planetid) gives 0.
const JudgeCase kCases[] = {
    {"Ch22Answer", kChapter, CH22_ANSWER, true, kGuru22Ok, false},
    // Other ways: COUNT of the planet's column, a correlated subquery, a
    // CTE with IFNULL and USING, a CASE on IS NULL, sorted another way.
    {"Ch22CountOfTheColumn", kChapter,
     "SELECT s.starid, " CH22_WORD ", COUNT(p.planetid) FROM stars s LEFT JOIN planets p ON "
     "p.starid = s.starid WHERE s.starid <= 100 GROUP BY s.starid",
     true, kGuru22Ok, false},
    {"Ch22CorrelatedSubquery", kChapter,
     "select starid, case when intensity > 0.15 then 'bright' when intensity >= 0.05 then "
     "'middle' else 'dim' end, (select count(*) from planets p where p.starid = stars.starid) "
     "from stars where starid between 1 and 100",
     true, kGuru22Ok, false},
    {"Ch22CteIfNull", kChapter,
     "WITH c AS " CH22_COUNTS " SELECT s.starid, " CH22_WORD ", IFNULL(c.n, 0) FROM stars s "
     "LEFT JOIN c USING (starid) WHERE s.starid <= 100 ORDER BY 3 DESC, 1",
     true, kGuru22Ok, false},
    {"Ch22CaseIsNull", kChapter,
     "SELECT s.starid, " CH22_WORD ", CASE WHEN c.n IS NULL THEN 0 ELSE c.n END FROM stars s "
     "LEFT JOIN " CH22_COUNTS " c ON c.starid = s.starid WHERE s.starid <= 100",
     true, kGuru22Ok, false},

    {"Ch22NullNotZero", kChapter,
     "SELECT s.starid, " CH22_WORD ", c.n FROM stars s LEFT JOIN " CH22_COUNTS
     " c ON c.starid = s.starid WHERE s.starid <= 100",
     false, kGuru22No1, false},
    {"Ch22EqualsNull", kChapter,
     "SELECT s.starid, " CH22_WORD ", CASE WHEN c.n = NULL THEN 0 ELSE c.n END FROM stars s "
     "LEFT JOIN " CH22_COUNTS " c ON c.starid = s.starid WHERE s.starid <= 100",
     false, kGuru22No2, false},
    {"Ch22NotEqualsNull", kChapter,
     "SELECT s.starid, " CH22_WORD ", CASE WHEN c.n <> NULL THEN c.n ELSE 0 END FROM stars s "
     "LEFT JOIN " CH22_COUNTS " c ON c.starid = s.starid WHERE s.starid <= 100",
     false, kGuru22No2, false},
    {"Ch22InnerJoin", kChapter,
     "SELECT s.starid, " CH22_WORD ", COUNT(*) FROM stars s JOIN planets p ON p.starid = "
     "s.starid WHERE s.starid <= 100 GROUP BY s.starid",
     false, kGuru22No3, false},
    {"Ch22CountStar", kChapter,
     "SELECT s.starid, " CH22_WORD ", COUNT(*) FROM stars s LEFT JOIN planets p ON p.starid = "
     "s.starid WHERE s.starid <= 100 GROUP BY s.starid",
     false, kGuru22No4, false},
    {"Ch22OtherBand", kChapter,
     "SELECT s.starid, CASE WHEN s.intensity > 0.1 THEN 'bright' WHEN s.intensity < 0.05 THEN "
     "'dim' ELSE 'middle' END, COALESCE(c.n, 0) FROM stars s LEFT JOIN " CH22_COUNTS
     " c ON c.starid = s.starid WHERE s.starid <= 100",
     false, kGuru22No7, false, "its intensity makes it <tt>middle</tt>"},
    // The bright band tested after the middle one, which takes it.
    {"Ch22WhenInTheWrongOrder", kChapter,
     "SELECT s.starid, CASE WHEN s.intensity >= 0.05 THEN 'middle' WHEN s.intensity > 0.15 THEN "
     "'bright' ELSE 'dim' END, COALESCE(c.n, 0) FROM stars s LEFT JOIN " CH22_COUNTS
     " c ON c.starid = s.starid WHERE s.starid <= 100",
     false, kGuru22No7, false, "makes it <tt>bright</tt>"},
    {"Ch22TwoColumns", kChapter,
     "SELECT s.starid, " CH22_WORD " FROM stars s WHERE s.starid <= 100", false, kGuru22No6, false,
     "2 columns"},
    {"Ch22OneStarShort", kChapter,
     "SELECT s.starid, " CH22_WORD ", COALESCE(c.n, 0) FROM stars s LEFT JOIN " CH22_COUNTS
     " c ON c.starid = s.starid WHERE s.starid < 100",
     false, kGuru22No6, false, "99 rows"},
    // Typed in from this galaxy's pattern: right today, not after the trial.
    {"Ch22TypedIn", kChapter,
     "SELECT starid, CASE WHEN starid % 44 >= 33 THEN 'bright' WHEN starid % 44 <= 10 THEN 'dim' "
     "ELSE 'middle' END, CASE WHEN starid % 7 = 0 THEN starid % 5 + 1 ELSE 0 END FROM stars "
     "WHERE starid <= 100",
     false, kGuru22No5, false},
};

// SQLite looks up a bare table name in temp before main, so the TEMP table takes the planets from
// stars 7 to 49 and the answer changes, while the TEMP view shows the same rows and still passes.
// With BEGIN left open, RAISE(ROLLBACK) would end the whole transaction; RAISE(ABORT) undoes just
// the statement that fired the trigger. A right answer does not count once a later statement
// fails.
const JudgeCase kBadInput[] = {
    {"Ch22TempPlanets", kChapter,
     "CREATE TEMP TABLE planets AS SELECT * FROM main.planets WHERE starid > 50;" CH22_ANSWER,
     false, kGuru22No6, false, "DROP TABLE temp.planets"},
    {"Ch22TempViewStars", kChapter,
     "CREATE TEMP VIEW stars AS SELECT * FROM main.stars;" CH22_ANSWER, true, kGuru22Ok, false,
     "DROP VIEW temp.stars"},
    {"Ch22NoJournal", kChapter, "PRAGMA journal_mode = OFF;" CH22_ANSWER, false, kTrialSetting,
     false, "journal_mode"},
    {"Ch22QueryOnly", kChapter, "PRAGMA query_only = 1;" CH22_ANSWER, false, kTrialSetting, false,
     "query_only"},
    {"Ch22RollbackTrigger", kChapter,
     "BEGIN; CREATE TRIGGER t BEFORE DELETE ON planets BEGIN SELECT RAISE(ROLLBACK, 'no'); "
     "END;" CH22_ANSWER,
     false, kTrialRefused, false, "a trigger of yours can end a transaction"},
    // Outside a transaction the trigger may roll back what it likes: the
    // trial's delete is refused, and the rest judged.
    {"Ch22TriggerWithoutTransaction", kChapter,
     "CREATE TRIGGER t BEFORE DELETE ON planets BEGIN SELECT RAISE(ABORT, 'no'); END;" CH22_ANSWER,
     true, kGuru22Ok, false},
    {"Ch22PlanetsDropped", kChapter, "DROP TABLE planets; SELECT 1", false, kNot25k, false},
    {"Ch22FailsAfterTheAnswer", kChapter, CH22_ANSWER "; SELECT * FROM nowhere", false, kRunFailed,
     false, "no such table: nowhere"},
};

// Each table needs a fixture class of its own: an instantiation runs every TEST_P of its fixture,
// so one shared class would put both tables through both test bodies.
class Chapter22Cases : public judging::LaterChapterCases {};
class Chapter22BadInput : public judging::LaterChapterCases {};

TEST_P(Chapter22Cases, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam());
}
TEST_P(Chapter22BadInput, GiveTheirVerdictAndLeaveTheDataAlone) {
    // Unlike the call above, this one passes false, as scripts in this table change the database
    // themselves, for example by dropping planets or creating a trigger.
    ExpectVerdictLeavingDataAlone(GetParam(), false);
}

// GoogleTest takes the row's name as the last part of the test's name, so it must be unique within
// its table and hold only letters, digits and underscores.
const auto kName = [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; };
// ValuesIn makes one test of each row, so a new case needs no more than a new row. Both suites can
// share the prefix because their fixture names differ.
INSTANTIATE_TEST_SUITE_P(Chapter22, Chapter22Cases, testing::ValuesIn(kCases), kName);
INSTANTIATE_TEST_SUITE_P(Chapter22, Chapter22BadInput, testing::ValuesIn(kBadInput), kName);

}  // namespace
