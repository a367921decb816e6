// Chapter 24, window functions: the three brightest stars of each class,
// ties by starid. On the later chapters' galaxy each of the 14 classes
// shares its brightest intensity among many stars, so only the tie's rule
// decides which three are kept.
#include <gtest/gtest.h>

#include "guide/chapters.h"
#include "tests/guide/later_cases.h"

namespace {

using judging::JudgeCase;

constexpr int kChapter = 23;

#define CH24_NUMBERED(function, order)                                                 \
    "SELECT class, starid, intensity FROM (SELECT class, starid, intensity, " function \
    " OVER (PARTITION BY class ORDER BY " order ") AS place FROM stars) "
#define CH24_ANSWER CH24_NUMBERED("ROW_NUMBER()", "intensity DESC, starid") "WHERE place <= 3"

const JudgeCase kCases[] = {
    {"Ch24Answer", kChapter, CH24_ANSWER, true, kGuru24Ok, false},
    // Other ways: RANK with the tie settled, in a CTE, sorted; a named
    // window; DENSE_RANK; the columns renamed, in lower case.
    {"Ch24RankInCte", kChapter,
     "WITH r AS (SELECT class, starid, intensity, RANK() OVER (PARTITION BY class ORDER BY "
     "intensity DESC, starid) AS k FROM stars) SELECT class, starid, intensity FROM r WHERE k < 4 "
     "ORDER BY class, k",
     true, kGuru24Ok, false},
    {"Ch24NamedWindow", kChapter,
     "SELECT class, starid, intensity FROM (SELECT *, ROW_NUMBER() OVER w AS n FROM stars WINDOW "
     "w AS (PARTITION BY class ORDER BY intensity DESC, starid ASC)) WHERE n BETWEEN 1 AND 3",
     true, kGuru24Ok, false},
    {"Ch24DenseRank", kChapter,
     "select c, s, i from (select class c, starid s, intensity i, dense_rank() over (partition by "
     "class order by intensity desc, starid) d from main.stars) where d <= 3",
     true, kGuru24Ok, false},

    {"Ch24GroupByMax", kChapter, "SELECT class, starid, MAX(intensity) FROM stars GROUP BY class",
     false, kGuru24No1, false},
    {"Ch24GroupByMaxAlone", kChapter, "SELECT class, MAX(intensity) FROM stars GROUP BY class",
     false, kGuru24No1, false},
    {"Ch24RankKeepsTies", kChapter, CH24_NUMBERED("RANK()", "intensity DESC") "WHERE place <= 3",
     false, kGuru24No2, false, "three for each of the 14 classes make 42"},
    // Right today by the order the table is stored in, not once it is
    // stored the other way round.
    {"Ch24TiesOpen", kChapter, CH24_NUMBERED("ROW_NUMBER()", "intensity DESC") "WHERE place <= 3",
     false, kGuru24No2, false},
    {"Ch24TiesTheOtherWay", kChapter,
     CH24_NUMBERED("ROW_NUMBER()", "intensity DESC, starid DESC") "WHERE place <= 3", false,
     kGuru24No2, false},
    {"Ch24NoPartition", kChapter,
     "SELECT class, starid, intensity FROM (SELECT class, starid, intensity, ROW_NUMBER() OVER "
     "(ORDER BY intensity DESC, starid) AS n FROM stars) WHERE n <= 3",
     false, kGuru24No3, false, "3 rows of 3 columns"},
    // More than three rows for a class, but not its ties: every star.
    {"Ch24EveryStarRanked", kChapter,
     CH24_NUMBERED("RANK()", "intensity DESC, starid") "ORDER BY class, place", false, kGuru24No3,
     false, "1000 rows"},
    // Fourteen rows, but not one for each class.
    {"Ch24FourteenBrightest", kChapter,
     "SELECT class, starid, intensity FROM stars ORDER BY intensity DESC, starid LIMIT 14", false,
     kGuru24No3, false, "14 rows"},
    {"Ch24TwoColumns", kChapter,
     "SELECT class, starid FROM (SELECT class, starid, ROW_NUMBER() OVER (PARTITION BY class "
     "ORDER BY intensity DESC, starid) AS n FROM stars) WHERE n <= 3",
     false, kGuru24No3, false, "42 rows of 2 columns"},
    {"Ch24TypedIn", kChapter,
     "SELECT class, starid, intensity FROM stars WHERE starid IN (42, 350, 658, 43, 351, 659, 86, "
     "394, 702, 87, 395, 703, 130, 438, 746, 131, 439, 747, 174, 482, 790, 175, 483, 791, 218, "
     "526, 834, 219, 527, 835, 262, 570, 878, 263, 571, 879, 306, 614, 922, 307, 615, 923)",
     false, kGuru24No4, false},
};

const JudgeCase kBadInput[] = {
    {"Ch24TempStars", kChapter,
     "CREATE TEMP TABLE stars AS SELECT * FROM main.stars WHERE class > 0;" CH24_ANSWER, false,
     kGuru24No3, false, "DROP TABLE temp.stars"},
    {"Ch24NoJournal", kChapter, "PRAGMA journal_mode = OFF;" CH24_ANSWER, false, kTrialSetting,
     false, "journal_mode"},
    {"Ch24ChecksIgnored", kChapter, "PRAGMA ignore_check_constraints = ON;" CH24_ANSWER, false,
     kTrialSetting, false, "ignore_check_constraints"},
    {"Ch24RollbackTrigger", kChapter,
     "BEGIN; CREATE TRIGGER t AFTER UPDATE ON stars BEGIN SELECT RAISE(ROLLBACK, 'no'); "
     "END;" CH24_ANSWER,
     false, kTrialRefused, false, "a trigger of yours can end a transaction"},
    {"Ch24StarsDropped", kChapter, "DROP TABLE stars; SELECT 1", false, kNot25k, false},
    {"Ch24FailsAfterTheAnswer", kChapter, CH24_ANSWER "; SELECT * FROM nowhere", false, kRunFailed,
     false, "no such table: nowhere"},
};

class Chapter24Cases : public judging::LaterChapterCases {};
class Chapter24BadInput : public judging::LaterChapterCases {};

TEST_P(Chapter24Cases, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam());
}
TEST_P(Chapter24BadInput, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam(), false);
}

const auto kName = [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Chapter24, Chapter24Cases, testing::ValuesIn(kCases), kName);
INSTANTIATE_TEST_SUITE_P(Chapter24, Chapter24BadInput, testing::ValuesIn(kBadInput), kName);

}  // namespace
