#include "guide/chapter_checks.h"

#include <sqlite3.h>

#include <string>

#include "guide/archive_entries.h"
#include "guide/column_readers.h"
#include "guide/later_chapter_checks.h"
#include "guide/verdicts.h"
#include "query/run_watch.h"

namespace {

// Check queries, in the order the chapters run them.
constexpr const char* kSumOfRatios = "SELECT SUM(y/x) FROM stars";
constexpr const char* kHighlightedClasses =
    "SELECT s.starid,s.class FROM stars AS s, hilight AS h WHERE h.starid=s.starid";
// Whether the whole hilight table is five rows of five stars: the join above
// passes over rows that name no star, and counts a star twice in a table
// made without UNIQUE.
constexpr const char* kFiveHighlights =
    "SELECT COUNT(*) = 5 AND COUNT(DISTINCT starid) = 5 FROM hilight";
// The whole table in one row: how many highlights, and how many of them
// name no starid from 10000 to 11000 (NULL and text included).
constexpr const char* kHighlightRange =
    "SELECT COUNT(*), SUM(CASE WHEN starid BETWEEN 10000 AND 11000 THEN 0 ELSE 1 END) "
    "FROM hilight";
constexpr const char* kSmallestStar = "SELECT min(starid) from stars";
// Fails without an open transaction, and then stops before its SELECT.
constexpr const char* kRollBackSmallestStar = "ROLLBACK;SELECT min(starid) from stars";
// How thick the band 10001..14999 is against the rest, and by itself: the
// mean distance from the plane, |z|, of each. The plain mean of z would be
// near 0 on a disc that is symmetric about its plane, so any shift would
// pass. A band with a star missing (or none left) gives NULL, and so does a
// rest of thickness 0.
constexpr const char* kBandThickness =
    "SELECT CASE WHEN n1 = 4999 THEN a1/a2 END, a1 FROM "
    "(SELECT COUNT(*) AS n1, AVG(ABS(z)) AS a1 FROM stars "
    "WHERE starid > 10000 AND starid < 15000),"
    "(SELECT AVG(ABS(z)) AS a2 FROM stars WHERE starid < 10000 OR starid > 15000)";
// In the generated 25k galaxy the band lies 0.0308 from the plane on
// average, 1.378 times as far as the rest. Against the rest alone, a rest
// made thicker would pass; against the generated band alone, the whole
// galaxy shrunk would. Both hold when the band's z was scaled by about 0.56
// or less (the task asks for 0.5).
constexpr double kGeneratedBand = 0.0308;
constexpr double kGeneratedRatio = 1.378;
constexpr double kFlatEnough = 0.56;

bool EqualsIgnoringAsciiCase(const std::string& text, const char* expected) {
    size_t i = 0;
    for (; i < text.size() && expected[i]; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return i == text.size() && expected[i] == '\0';
}

bool HeaderIs(const ResultTable& table, std::initializer_list<const char*> names) {
    int c = 0;
    for (const char* name : names) {
        if (!EqualsIgnoringAsciiCase(table.Cell(0, c++), name)) return false;
    }
    return true;
}

class Judgement {
  public:
    Judgement(const ResultTable& user, ResultTable& check, int starCount,
              const CheckQuery& runCheck)
        : m_user(user), m_check(check), m_starCount(starCount), m_runCheck(runCheck) {}

    Verdict Chapter(int index) {
        switch (index) {
            case 0:
                return Pass(kGuru01Ok);
            case 1:
                return Select();
            case 2:
                return SelectFrom();
            case 3:
                return WhereOrderBy();
            case 4:
                return Aggregates();
            case 5:
                return InsertValues();
            case 6:
                return InsertSelect();
            case 7:
                return Transactions();
            case 8:
                return Update();
            default:
                return JudgeLaterChapter(index, m_user, m_check, m_runCheck);
        }
    }

  private:
    void Check(const char* sql) {
        // Only the counts: chapter 8 reads what an earlier query left in the cells.
        m_check.ResetCounts();
        m_runCheck(sql, m_check);
    }

    Verdict Select() {
        if (CellIsNumber(m_user, 1, 0, 86400)) return Pass(kGuru02Ok);
        return Fail(kGuru02No);
    }

    Verdict SelectFrom() {
        if (m_user.m_columnCount >= 4) return Fail(kGuru03No1);
        if (m_starCount == 0) return Fail(kNoStars);
        if (m_user.m_rowCount == 0) return Fail(kNoResults);
        if (HeaderIs(m_user, {"x", "y", "z"})) return Pass(kGuru03Ok);
        return Fail(kNotRight);
    }

    Verdict WhereOrderBy() {
        if (m_user.m_columnCount != 4 || !HeaderIs(m_user, {"starid", "x", "y", "z"})) {
            return Fail(kWrongColumns);
        }
        if (m_starCount == 0) return Fail(kNoStars);
        if (m_user.m_rowCount == 0) return Fail(kNoResults);
        if (m_user.m_rowCount < 5) return Fail(kNotRight);
        if (ColumnMin(m_user, 1) < 0.0f) return Fail(kGuru04No2);
        if (ColumnMax(m_user, 0) > 100.0f) return Fail(kGuru04No3);
        if (ColumnAscending(m_user, 2)) return Pass(kGuru04Ok);
        return Fail(kGuru04No4);
    }

    Verdict Aggregates() {
        Check(kSumOfRatios);
        if (m_starCount == 0) return Fail(kNoStars);
        if (CellNumber(m_check, 1, 0) == CellNumber(m_user, 1, 0)) return Pass(kGuru05Ok);
        return Fail(kGuru05No);
    }

    Verdict InsertValues() {
        Check(kHighlightedClasses);
        if (m_starCount == 0) return Fail(kNoStars);
        if (m_check.m_rowCount == 0) return Fail(kGuru06No1);
        if (!ColumnAllEqual(m_check, 1, 7)) return Fail(kGuru06No2);
        if (ColumnMin(m_check, 0) < 5000.0f || ColumnMax(m_check, 0) > 15000.0f) {
            return Fail(kGuru06No3);
        }
        if (m_check.m_rowCount != 6) return Fail(kGuru06No4);
        Check(kFiveHighlights);
        if (CellInteger(m_check, 1, 0) == 1) return Pass(kGuru06Ok);
        return Fail(kGuru06No4);
    }

    Verdict InsertSelect() {
        Check(kHighlightRange);
        if (m_starCount == 0) return Fail(kNoStars);
        // A failed query (no table hilight) leaves no row: nothing highlighted.
        const int highlights = m_check.m_rowCount == 2 ? CellInteger(m_check, 1, 0) : 0;
        if (highlights == 0) return Fail(kGuru06No1);
        if (CellInteger(m_check, 1, 1) != 0) return Fail(kGuru07No);
        if (highlights >= 899) return Pass(kGuru07Ok);
        return Fail(kTooFewStars);
    }

    Verdict Transactions() {
        Check(kSmallestStar);
        if (m_starCount < 100) return Fail(kGuru08No1);
        if (CellInteger(m_check, 1, 0) < 10000) return Fail(kGuru08No2);
        Check(kRollBackSmallestStar);
        Verdict verdict = CellInteger(m_check, 1, 0) <= 9000 ? Pass(kGuru08Ok) : Fail(kGuru08No3);
        verdict.sceneChanged = true;
        return verdict;
    }

    Verdict Update() {
        Check(kBandThickness);
        if (m_starCount < 20000) return Fail(kTooFewStars);
        const bool measured =
            m_check.m_rowCount == 2 && m_check.Cell(1, 0) != ResultTable::kNullMarkup;
        if (measured && CellNumber(m_check, 1, 0) <= kGeneratedRatio * kFlatEnough &&
            CellNumber(m_check, 1, 1) <= kGeneratedBand * kFlatEnough) {
            return Pass(kGuru09Ok);
        }
        return Fail(kNotRight);
    }

    const ResultTable& m_user;
    ResultTable& m_check;
    const int m_starCount;
    const CheckQuery& m_runCheck;
};

}  // namespace

Verdict JudgeExercise(int index, const ResultTable& user, ResultTable& check, int starCount,
                      const CheckQuery& runCheck) {
    return Judgement(user, check, starCount, runCheck).Chapter(index);
}

void RunCheckQuery(sqlite3* db, const char* sql, ResultTable& into) {
    if (db == nullptr) return;
    // The learner's schema can make a check endless; bounded, the verdict
    // always comes, judged on what the check read. The heaviest check (the
    // planets counted per expedition row) takes some 25 million engine steps
    // on a test galaxy; the bound is ten times that, or ten seconds.
    RunWatch watch(db, RunLimits{250'000'000, 10000, nullptr});
    sqlite3_exec(db, sql, &ResultTable::CollectRow, &into, nullptr);
}
