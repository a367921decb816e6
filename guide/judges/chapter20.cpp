// Chapter 20. Indexes: the query on the planets' radius found through an index.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"

namespace {

// The query that chapter 20 makes fast.
constexpr const char* kIndexedQueryPlan =
    "EXPLAIN QUERY PLAN SELECT name FROM main.planets WHERE radius > 99.99";

class Chapter20 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Index() {
        Check(kIndexedQueryPlan);
        // The plan's last column tells how each table is read: a SEARCH
        // through an index, or a SCAN of every row.
        const int detail = m_check.m_columnCount - 1;
        for (int r = 1; detail >= 0 && r < m_check.m_rowCount; ++r) {
            const std::string& step = m_check.Cell(r, detail);
            if (step.rfind("SEARCH", 0) == 0 && step.find("INDEX") != std::string::npos) {
                return Pass(kGuru20Ok);
            }
        }
        return Fail(kGuru20No1);
    }
};

}  // namespace

Verdict JudgeIndex(const JudgeInput& input) { return Chapter20(input).Index(); }
