// Chapter 14. CREATE TABLE: the expedition to the brightest stars.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"
#include "query/translated.h"

namespace {

// Chapter 14 asks for starid INTEGER and note TEXT: the engine's own rule
// for a declared type's affinity, so that INT or VARCHAR pass as well. instr,
// since PRAGMA case_sensitive_like changes what LIKE matches.
constexpr const char* kExpeditionColumnTypes =
    "SELECT COUNT(*) FROM pragma_table_info('expedition', 'main') WHERE "
    "(lower(name) = 'starid' AND instr(upper(type), 'INT') > 0) OR (lower(name) = 'note' AND "
    "instr(upper(type), 'INT') = 0 AND (instr(upper(type), 'CHAR') > 0 OR "
    "instr(upper(type), 'CLOB') > 0 OR instr(upper(type), 'TEXT') > 0))";

constexpr const char* kDeclaredTypes =
    "SELECT (SELECT type FROM pragma_table_info('expedition', 'main') WHERE lower(name) = "
    "'starid'), (SELECT type FROM pragma_table_info('expedition', 'main') WHERE lower(name) = "
    "'note')";

std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

class Chapter14 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict CreateTable() {
        if (!HasTheBrightestStars()) return Fail(kNot25k);
        if (Exists("table", "expedition") <= 0) return Fail(kGuru14No1);
        if (ColumnsNamed("expedition", "'starid', 'note'") != 2) return Fail(kGuru14No2);
        if (Count(kExpeditionColumnTypes) != 2) return Fail(kGuru14No4);
        if (!HoldsTheBrightestStars()) return Fail(kGuru14No3, RowsCounted());
        Verdict verdict = FilledWithOneSelect(m_lastRun);
        if (verdict.passed) verdict.note = TypesReadAs();
        return verdict;
    }

    // What the table holds against the stars asked for, and a hint for what
    // the counts show: empty, each star more than once, or other stars.
    std::string RowsCounted() {
        Check(std::string("SELECT COUNT(*), COUNT(DISTINCT starid), (SELECT COUNT(*) FROM (") +
              kBrightestStars +
              ") WHERE starid NOT IN (SELECT starid FROM main.expedition WHERE starid IS NOT "
              "NULL)), (SELECT COUNT(*) FROM main.expedition WHERE starid IS NULL OR starid NOT "
              "IN (" +
              kBrightestStars + ")), (SELECT COUNT(*) FROM (" + kBrightestStars +
              ")) FROM main.expedition");
        if (m_check.m_rowCount != 2 || m_check.m_columnCount != 5) return "";
        const int rows = CellInteger(m_check, 1, 0);
        const int stars = CellInteger(m_check, 1, 1);
        const int missing = CellInteger(m_check, 1, 2);
        const int others = CellInteger(m_check, 1, 3);
        std::string note =
            "<p><b>" + std::string(Tr("I counted")) + "</b>: " +
            Said(Tr("expedition has %d row(s) of %d star(s); of the %s stars asked for, %d are "
                    "missing, and %d row(s) name another star or none."),
                 rows, stars, m_check.Cell(1, 4).c_str(), missing, others) +
            "</p>";
        // A hint only where the counts show one cause: empty, every star
        // twice, or many stars more or fewer than the task's.
        if (rows == 0) {
            note += "<p><b>" + std::string(Tr("Hint")) +
                    "</b>: " + Tr("it is empty. Did the INSERT fail?") + "</p>";
        } else if (missing == 0 && others == 0 && rows == 2 * stars) {
            note += "<p><b>" + std::string(Tr("Hint")) + "</b>: " +
                    Tr("every star asked for is there twice. Did you fill the table twice?") +
                    "</p>";
        } else if ((missing == 0 && others > 1) || (others == 0 && missing > 1)) {
            note += "<p><b>" + std::string(Tr("Hint")) +
                    "</b>: " + Said(Tr("is the WHERE %s?"), "<tt>intensity &gt; 0.195</tt>") +
                    "</p>";
        }
        return note;
    }

    // A line for the columns declared with other words than INTEGER and
    // TEXT, which the engine reads as those.
    std::string TypesReadAs() {
        Check(kDeclaredTypes);
        if (m_check.m_rowCount != 2) return "";
        const std::string starid = m_check.Cell(1, 0);
        const std::string note = m_check.Cell(1, 1);
        if (AsciiUpper(starid) == "INTEGER" && AsciiUpper(note) == "TEXT") return "";
        return "<p><b>" + std::string(Tr("Your types")) + "</b>: " +
               Said(Tr("you declared %s and %s. SQLite reads a declared type by the words in it: "
                       "any type with INT in it as INTEGER, any with CHAR, CLOB or TEXT as TEXT. "
                       "So yours are INTEGER and TEXT, as the task asks."),
                    ("<tt>starid " + EscapeHtml(starid.c_str()) + "</tt>").c_str(),
                    ("<tt>note " + EscapeHtml(note.c_str()) + "</tt>").c_str()) +
               "</p>";
    }
};

}  // namespace

Verdict JudgeCreateTable(const JudgeInput& input) { return Chapter14(input).CreateTable(); }
