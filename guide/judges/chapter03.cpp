// Chapter 3. SELECT .. FROM: the x, y and z of every star.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"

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
    // left out. False when the check could not read the query again.
    bool EveryStarOnce(const std::string& read, int stars) {
        const std::string rows = "(" + read + "\n)";
        Check("SELECT (SELECT COUNT(*) FROM " + rows + "), (SELECT COUNT(*) FROM (SELECT * FROM " +
              rows +
              " EXCEPT SELECT x, y, z FROM main.stars)), (SELECT COUNT(*) FROM (SELECT x, y, z "
              "FROM main.stars EXCEPT SELECT * FROM " +
              rows + "))");
        if (m_check.m_rowCount != 2 || m_check.m_columnCount != 3) return false;
        const int given = CellInteger(m_check, 1, 0);
        const int extra = CellInteger(m_check, 1, 1);
        const int missing = CellInteger(m_check, 1, 2);
        const std::string note =
            "<p><b>I counted</b>: your query gives " + std::to_string(given) +
            " row(s); the galaxy has " + std::to_string(stars) + " star(s)." +
            FirstRows("Missing", "SELECT x, y, z FROM main.stars EXCEPT SELECT * FROM " + rows,
                      missing) +
            FirstRows("Not a star's",
                      "SELECT * FROM " + rows + " EXCEPT SELECT x, y, z FROM main.stars", extra) +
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

    // The first few rows of `sql`, a difference of `count` rows.
    std::string FirstRows(const char* what, const std::string& sql, int count) {
        if (count <= 0) return "";
        Check(sql + " LIMIT " + std::to_string(kShownRows));
        std::string text = std::string("<br>") + what + " (" + std::to_string(count) + "):";
        for (int r = 1; r < m_check.m_rowCount; ++r) {
            std::string row;
            for (int c = 0; c < m_check.m_columnCount; ++c) row += m_check.Cell(r, c) + '\x1f';
            text += " " + RowText(row);
        }
        return text + (count > kShownRows ? " .." : "");
    }

    static constexpr int kShownRows = 3;
    Verdict m_verdict;
};

}  // namespace

Verdict JudgeSelectFrom(const JudgeInput& input) { return Chapter03(input).SelectFrom(); }
