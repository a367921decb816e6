// Chapter 3. SELECT .. FROM: the x, y and z of every star.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"
#include "query/translated.h"

namespace {

class Chapter03 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict SelectFrom() {
        if (m_user.m_columnCount >= 4) return Fail(kGuru03No1);
        if (NoStars()) return Fail(kGuru03NoStars);
        if (m_user.m_rowCount == 0) return Fail(kGuru03NoResults);
        if (!HeaderIs(m_user, {"x", "y", "z"})) return Fail(kNotRight);
        const int stars = StarsInDatabase();
        const std::string read = LastReadingStatement(m_lastRun.sql);
        if (!read.empty() && EveryStarOnce(read, stars)) return m_verdict;
        // Where the query cannot be read again, the rows shown decide: as
        // many as there are stars, or as many as the table keeps.
        const int kept = ResultTable::kMaxRows - 1;
        if (m_user.m_rowCount - 1 != (stars < kept ? stars : kept)) return Fail(kGuru03No2);
        return Pass(kGuru03Ok);
    }

  private:
    // Every row of the learner's last SELECT, not only the 1000 shown,
    // against the stars: as many rows, none that is no star's, no star
    // left out. The query is read once, in one check: its count, the
    // differences' counts, then the first few rows of each difference.
    // False when the check could not read the query again.
    bool EveryStarOnce(const std::string& read, int stars) {
        const std::string shown = std::to_string(kShownRows);
        Check("WITH l AS MATERIALIZED (" + read +
              "\n), gone AS MATERIALIZED (SELECT x, y, z FROM main.stars EXCEPT SELECT * FROM l), "
              "added AS MATERIALIZED (SELECT * FROM l EXCEPT SELECT x, y, z FROM main.stars) "
              "SELECT 'n', (SELECT COUNT(*) FROM l), (SELECT COUNT(*) FROM gone), (SELECT "
              "COUNT(*) FROM added) UNION ALL SELECT * FROM (SELECT 'm', * FROM gone LIMIT " +
              shown + ") UNION ALL SELECT * FROM (SELECT 'e', * FROM added LIMIT " + shown + ")");
        if (m_check.m_rowCount < 2 || m_check.m_columnCount != 4 || m_check.Cell(1, 0) != "n") {
            return false;
        }
        const int given = CellInteger(m_check, 1, 1);
        const int missing = CellInteger(m_check, 1, 2);
        const int extra = CellInteger(m_check, 1, 3);
        const std::string note =
            "<p><b>" + std::string(Tr("I counted")) + "</b>: " +
            Said(Tr("your query gives %d row(s); the galaxy has %d star(s)."), given, stars) +
            FirstRows(Tr("Missing"), "m", missing) + FirstRows(Tr("Not a star's"), "e", extra) +
            "</p>";
        if (extra > 0 || given > stars) {
            m_verdict = Fail(kGuru03No3, note);
        } else if (missing > 0 || given < stars) {
            m_verdict = Fail(kGuru03No2, note);
        } else {
            m_verdict = Pass(kGuru03Ok);
        }
        return true;
    }

    // The rows of the check tagged `tag`, a difference of `count` rows.
    std::string FirstRows(const char* what, const char* tag, int count) const {
        if (count <= 0) return "";
        std::string text = std::string("<br>") + what + " (" + std::to_string(count) + "):";
        for (int r = 2; r < m_check.m_rowCount; ++r) {
            if (m_check.Cell(r, 0) != tag) continue;
            std::string row;
            for (int c = 1; c < m_check.m_columnCount; ++c) row += m_check.Cell(r, c) + '\x1f';
            text += " " + RowText(row);
        }
        return text + (count > kShownRows ? " .." : "");
    }

    static constexpr int kShownRows = 3;
    Verdict m_verdict;
};

}  // namespace

Verdict JudgeSelectFrom(const JudgeInput& input) { return Chapter03(input).SelectFrom(); }
