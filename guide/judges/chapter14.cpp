// Chapter 14. CREATE TABLE: the expedition to the brightest stars.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/way_trials.h"

namespace {

// Chapter 14 asks for starid INTEGER and note TEXT: the engine's own rule
// for a declared type's affinity, so that INT or VARCHAR pass as well. instr,
// since PRAGMA case_sensitive_like changes what LIKE matches.
constexpr const char* kExpeditionColumnTypes =
    "SELECT COUNT(*) FROM pragma_table_info('expedition', 'main') WHERE "
    "(lower(name) = 'starid' AND instr(upper(type), 'INT') > 0) OR (lower(name) = 'note' AND "
    "instr(upper(type), 'INT') = 0 AND (instr(upper(type), 'CHAR') > 0 OR "
    "instr(upper(type), 'CLOB') > 0 OR instr(upper(type), 'TEXT') > 0))";

class Chapter14 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict CreateTable() {
        if (!HasTheBrightestStars()) return Fail(kNot25k);
        if (Exists("table", "expedition") <= 0) return Fail(kGuru14No1);
        if (ColumnsNamed("expedition", "'starid', 'note'") != 2) return Fail(kGuru14No2);
        if (Count(kExpeditionColumnTypes) != 2) return Fail(kGuru14No4);
        if (!HoldsTheBrightestStars()) return Fail(kGuru14No3);
        return FilledWithOneSelect(m_lastRun);
    }
};

}  // namespace

Verdict JudgeCreateTable(const JudgeInput& input) { return Chapter14(input).CreateTable(); }
