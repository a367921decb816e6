// Chapter 21, LIMIT and OFFSET with ties: the stars of ranks 11 to 20 by
// brightness, ties by starid. On the later chapters' galaxy the brightest
// intensity is shared by stars 43, 87, 131 and every 44th after them, so
// ranks 11 to 20 are stars 483 to 879, and star 879 ties with star 923.
#include <gtest/gtest.h>

#include "guide/chapters.h"
#include "tests/guide/later_cases.h"

namespace {

using judging::JudgeCase;

constexpr int kChapter = 20;

#define CH21_ANSWER \
    "SELECT starid, intensity FROM stars ORDER BY intensity DESC, starid LIMIT 10 OFFSET 10"

const JudgeCase kCases[] = {
    {"Ch21Answer", kChapter, CH21_ANSWER, true, kGuru21Ok, false},
    // Other ways to the same page: positions, the comma form of LIMIT, a
    // window function, a CTE, a look before the answer, main. and aliases.
    {"Ch21PositionsAndCommaLimit", kChapter,
     "select starid AS s, intensity AS i from stars order by 2 desc, 1 asc limit 10, 10", true,
     kGuru21Ok, false},
    {"Ch21RowNumber", kChapter,
     "SELECT starid, intensity FROM (SELECT starid, intensity, ROW_NUMBER() OVER (ORDER BY "
     "intensity DESC, starid) AS r FROM stars) WHERE r BETWEEN 11 AND 20 ORDER BY r",
     true, kGuru21Ok, false},
    {"Ch21Cte", kChapter,
     "WITH top AS (SELECT starid, intensity FROM stars ORDER BY intensity DESC, starid LIMIT 20) "
     "SELECT * FROM top ORDER BY intensity DESC, starid LIMIT 10 OFFSET 10",
     true, kGuru21Ok, false},
    {"Ch21LookFirst", kChapter, "SELECT COUNT(*) FROM stars;" CH21_ANSWER, true, kGuru21Ok, false},
    {"Ch21MainAndAlias", kChapter,
     "SELECT s.starid, s.intensity FROM main.stars AS s ORDER BY s.intensity DESC, s.starid "
     "LIMIT 10 OFFSET 10",
     true, kGuru21Ok, false},

    // Ties left open: right today by the order the table is stored in, other
    // stars once it is stored the other way round, whether the query reads
    // the table or main.stars.
    {"Ch21TiesOpen", kChapter,
     "SELECT starid, intensity FROM stars ORDER BY intensity DESC LIMIT 10 OFFSET 10", false,
     kGuru21No1, false, "star 879 and star 923 are equally bright"},
    {"Ch21TiesOpenOnMain", kChapter,
     "SELECT starid, intensity FROM main.stars ORDER BY intensity DESC LIMIT 10 OFFSET 10", false,
     kGuru21No1, false, "Two stars that may swap"},
    // Sorted by an expression that no index serves: the stored order decides.
    {"Ch21TiesOpenByExpression", kChapter,
     "SELECT starid, intensity FROM stars ORDER BY -intensity LIMIT 10 OFFSET 10", false,
     kGuru21No1, false, "star 879 and star 923"},
    {"Ch21TiesTheOtherWay", kChapter,
     "SELECT starid, intensity FROM stars ORDER BY intensity DESC, starid DESC LIMIT 10 OFFSET 10",
     false, kGuru21No1, false, "star 879 and star 923"},
    {"Ch21FirstPage", kChapter,
     "SELECT starid, intensity FROM stars ORDER BY intensity DESC, starid LIMIT 10", false,
     kGuru21No2, false},
    {"Ch21Dimmest", kChapter,
     "SELECT starid, intensity FROM stars ORDER BY intensity, starid LIMIT 10 OFFSET 10", false,
     kGuru21No3, false, "10 rows of 2 columns"},
    {"Ch21OneColumn", kChapter,
     "SELECT starid FROM stars ORDER BY intensity DESC, starid LIMIT 10 OFFSET 10", false,
     kGuru21No3, false, "10 rows of 1 column;"},
    // The whole ranking, cut at 1000 rows by the result pane.
    {"Ch21NoLimit", kChapter, "SELECT starid, intensity FROM stars ORDER BY intensity DESC, starid",
     false, kGuru21No3, false, "1000 rows"},
    // Typed in: right today, but three stars made brighter on trial move
    // the page, and these stay.
    {"Ch21TypedInStars", kChapter,
     "SELECT starid, intensity FROM stars WHERE starid % 44 = 43 AND starid BETWEEN 480 AND 880 "
     "ORDER BY starid",
     false, kGuru21No4, false},
    {"Ch21PagedWithinTheTopIntensity", kChapter,
     "SELECT starid, intensity FROM stars WHERE intensity = (SELECT MAX(intensity) FROM stars) "
     "ORDER BY starid LIMIT 10 OFFSET 10",
     false, kGuru21No4, false},
};

// Mishaps: what a learner may have done before, each judged as written.
const JudgeCase kBadInput[] = {
    // A TEMP table that hides the stars: the answer read from it is not
    // the page of orbitra.db's stars, and the note says why.
    {"Ch21TempStars", kChapter,
     "CREATE TEMP TABLE stars AS SELECT starid, name, x, y, z, class, intensity / 2 AS intensity "
     "FROM main.stars;" CH21_ANSWER,
     false, kGuru21No3, false, "DROP TABLE temp.stars"},
    {"Ch21TempView", kChapter, "CREATE TEMP VIEW stars AS SELECT * FROM main.stars;" CH21_ANSWER,
     true, kGuru21Ok, false, "DROP VIEW temp.stars"},
    {"Ch21NoJournal", kChapter, "PRAGMA journal_mode = OFF;" CH21_ANSWER, false, kTrialSetting,
     false, "journal_mode"},
    {"Ch21QueryOnly", kChapter, "PRAGMA query_only = ON;" CH21_ANSWER, false, kTrialSetting, false,
     "query_only"},
    {"Ch21RollbackTrigger", kChapter,
     "BEGIN; CREATE TRIGGER t AFTER INSERT ON hilight BEGIN SELECT RAISE(ROLLBACK, 'no'); "
     "END;" CH21_ANSWER,
     false, kTrialRefused, false, "a trigger of yours can end a transaction"},
    {"Ch21StarsDropped", kChapter, "DROP TABLE stars; SELECT 1", false, kNot25k, false},
    {"Ch21StarsRenamed", kChapter, "ALTER TABLE stars RENAME TO suns; SELECT 1", false, kNot25k,
     false},
    {"Ch21FailsAfterTheAnswer", kChapter, CH21_ANSWER "; SELECT nothing FROM nowhere", false,
     kRunFailed, false, "syntax error"},
};

class Chapter21Cases : public judging::LaterChapterCases {};
class Chapter21BadInput : public judging::LaterChapterCases {};

TEST_P(Chapter21Cases, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam());
}
TEST_P(Chapter21BadInput, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam(), false);
}

const auto kName = [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Chapter21, Chapter21Cases, testing::ValuesIn(kCases), kName);
INSTANTIATE_TEST_SUITE_P(Chapter21, Chapter21BadInput, testing::ValuesIn(kBadInput), kName);

}  // namespace
