#include "guide/chapter_checks.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guide/archive_entries.h"
#include "guide/check_trial.h"
#include "guide/column_readers.h"
#include "guide/later_chapter_checks.h"
#include "guide/verdicts.h"
#include "guide/way_trials.h"
#include "query/query_runner.h"
#include "query/run_watch.h"

namespace {

// Check queries, in the order the chapters run them. Each reads the main
// schema: a TEMP table vanishes when the program ends, and the galaxy is
// what orbitra.db holds.
constexpr const char* kStarsInDatabase = "SELECT COUNT(*) FROM main.stars";
// Every star that chapter 4's task lists.
constexpr const char* kChapter4Stars =
    "SELECT starid, x, y, z FROM main.stars WHERE starid <= 100 AND x >= 0";
constexpr const char* kSumOfRatios = "SELECT SUM(y/x) FROM main.stars";
constexpr const char* kHighlightedClasses =
    "SELECT s.starid,s.class FROM main.stars AS s, main.hilight AS h WHERE h.starid=s.starid";
// Whether the whole hilight table is five rows of five stars: the join above
// passes over rows that name no star, and counts a star twice in a table
// made without UNIQUE.
constexpr const char* kFiveHighlights =
    "SELECT COUNT(*) = 5 AND COUNT(DISTINCT starid) = 5 FROM main.hilight";
// The whole table in one row: how many highlights; how many of them name no
// starid from 10000 to 11000 (NULL and text included); how many name a star
// twice or a starid no star has; and how many stars from 10000 to 11000 are
// not highlighted.
constexpr const char* kHighlightRange =
    "SELECT COUNT(*), SUM(CASE WHEN starid BETWEEN 10000 AND 11000 THEN 0 ELSE 1 END), "
    "COUNT(starid) - COUNT(DISTINCT starid) + "
    "SUM(CASE WHEN starid IN (SELECT starid FROM main.stars) THEN 0 ELSE 1 END), "
    "(SELECT COUNT(*) FROM main.stars WHERE starid BETWEEN 10000 AND 11000 AND starid NOT IN "
    "(SELECT starid FROM main.hilight WHERE starid IS NOT NULL)) FROM main.hilight";
// The stars that chapter 8 deletes, and the ones it keeps.
constexpr const char* kStarsBelowAndFrom10000 =
    "SELECT (SELECT COUNT(*) FROM main.stars WHERE starid < 10000), "
    "(SELECT COUNT(*) FROM main.stars WHERE starid >= 10000)";
// Fails without an open transaction, and then stops before its SELECT.
constexpr const char* kRollBackAndCount =
    "ROLLBACK;SELECT (SELECT COUNT(*) FROM main.stars WHERE starid < 10000), "
    "(SELECT COUNT(*) FROM main.stars WHERE starid >= 10000)";
// How thick the band 10001..14999 is against the rest, and by itself: the
// mean distance from the plane, |z|, of each. The plain mean of z would be
// near 0 on a disc that is symmetric about its plane, so any shift would
// pass. A band with a star missing (or none left) gives NULL, and so does a
// rest of thickness 0.
constexpr const char* kBandThickness =
    "SELECT CASE WHEN n1 = 4999 THEN a1/a2 END, a1 FROM "
    "(SELECT COUNT(*) AS n1, AVG(ABS(z)) AS a1 FROM main.stars "
    "WHERE starid > 10000 AND starid < 15000),"
    "(SELECT AVG(ABS(z)) AS a2 FROM main.stars WHERE starid < 10000 OR starid > 15000)";
// In the generated 25k galaxy the band lies 0.0308 from the plane on
// average, 1.378 times as far as the rest. Against the rest alone, a rest
// made thicker would pass; against the generated band alone, the whole
// galaxy shrunk would. Both hold when the band's z was scaled by about 0.56
// or less (the task asks for 0.5).
constexpr double kGeneratedBand = 0.0308;
constexpr double kGeneratedRatio = 1.378;
constexpr double kFlatEnough = 0.56;

// TEMP tables, views and triggers on the names the checks read: the
// learner's queries meet them first, the checks never.
constexpr const char* kShadowingTempObjects =
    "SELECT type, name, tbl_name FROM sqlite_temp_master WHERE (type IN ('table', 'view') AND "
    "lower(name) IN ('stars', 'hilight', 'planets', 'moons', 'bright', 'expedition', "
    "'sightings')) OR (type = 'trigger' AND lower(tbl_name) IN ('stars', 'hilight', "
    "'planets', 'moons', 'expedition', 'sightings')) ORDER BY type, name";

// The chapters judged on the learner's last result rather than on the
// tables: 2, 3, 4, 5, 10, 12 and 17.
bool JudgedOnResult(int index) {
    switch (index) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 9:
        case 11:
        case 16:
            return true;
        default:
            return false;
    }
}

// Whether the text multiplies: a * outside its strings, quoted names and
// comments. Chapter 2 asks for the seconds of a day worked out, not typed in.
bool Multiplies(const std::string& sql) {
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        size_t end = std::string::npos;
        if (c == '\'' || c == '"' || c == '`') {
            end = sql.find(c, i + 1);
        } else if (c == '[') {
            end = sql.find(']', i + 1);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            end = sql.find('\n', i);
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            end = sql.find("*/", i + 2);
            if (end != std::string::npos) ++end;
        } else if (c == '*') {
            return true;
        } else {
            continue;
        }
        // A doubled quote inside a string ends it and opens the next one:
        // the scan goes on from there as from a new string.
        if (end == std::string::npos) return false;
        i = end;
    }
    return false;
}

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
    Judgement(const ResultTable& user, const LastRun& lastRun, ResultTable& check,
              const CheckQuery& runCheck)
        : m_user(user), m_lastRun(lastRun), m_check(check), m_runCheck(runCheck) {}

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
                return JudgeLaterChapter(index, m_user, m_lastRun, m_check, m_runCheck);
        }
    }

    // One line for each TEMP object that a learner's query meets where a
    // check reads the table of orbitra.db.
    std::string ShadowNote() {
        Check(kShadowingTempObjects);
        std::string note;
        for (int r = 1; r < m_check.m_rowCount; ++r) {
            const std::string type = m_check.Cell(r, 0);
            const std::string name = EscapeHtml(m_check.Cell(r, 1).c_str());
            const std::string upper = type == "view"      ? "VIEW"
                                      : type == "trigger" ? "TRIGGER"
                                                          : "TABLE";
            note += "<p><font color=\"#b23a2a\"><b>Note</b>: ";
            if (type == "trigger") {
                note += "a TEMP trigger <tt>" + name + "</tt> on <tt>" +
                        EscapeHtml(m_check.Cell(r, 2).c_str()) +
                        "</tt> fires now, and so it did while I judged, but it is gone when "
                        "Orbitra ends.";
            } else {
                note += "a TEMP " + type + " <tt>" + name + "</tt> hides your " + type +
                        " of that name. It vanishes when Orbitra ends, so I judged the one in "
                        "orbitra.db, <tt>main." +
                        name + "</tt>.";
            }
            note += " Drop it with <tt>DROP " + upper + " temp." + name + "</tt>.</font></p>";
        }
        return note;
    }

  private:
    void Check(const char* sql) {
        m_check.ResetCounts();
        m_runCheck(sql, m_check);
    }

    // The stars in the database, whatever the view could read of them; -1
    // without a stars table.
    int StarsInDatabase() { return CheckCount(m_runCheck, m_check, kStarsInDatabase); }
    bool NoStars() { return StarsInDatabase() <= 0; }

    Verdict Select() {
        if (!CellIsNumber(m_user, 1, 0, 86400)) return Fail(kGuru02No);
        if (!Multiplies(m_lastRun.sql)) return Fail(kGuru02No2);
        return Pass(kGuru02Ok);
    }

    Verdict SelectFrom() {
        if (m_user.m_columnCount >= 4) return Fail(kGuru03No1);
        if (NoStars()) return Fail(kGuru03NoStars);
        if (m_user.m_rowCount == 0) return Fail(kGuru03NoResults);
        if (!HeaderIs(m_user, {"x", "y", "z"})) return Fail(kNotRight);
        // Every star: the result holds as many rows as there are stars, or
        // as many as the table keeps.
        const int stars = StarsInDatabase();
        const int kept = ResultTable::kMaxRows - 1;
        if (m_user.m_rowCount - 1 != (stars < kept ? stars : kept)) return Fail(kGuru03No2);
        return Pass(kGuru03Ok);
    }

    // The rows must be exactly the stars the task defines on the galaxy as
    // it is now, each once, sorted by y.
    Verdict WhereOrderBy() {
        if (m_user.m_columnCount != 4 || !HeaderIs(m_user, {"starid", "x", "y", "z"})) {
            // A result without rows names no columns, so it lands here too.
            return Fail(kGuru04WrongColumns);
        }
        if (NoStars()) return Fail(kGuru04NoStars);
        if (ColumnMin(m_user, 1) < 0.0f) return Fail(kGuru04No2);
        if (ColumnMax(m_user, 0) > 100.0f) return Fail(kGuru04No3);
        Check(kChapter4Stars);
        const std::vector<std::string> wanted = SortedRows(m_check);
        const std::vector<std::string> given = SortedRows(m_user);
        if (!std::includes(wanted.begin(), wanted.end(), given.begin(), given.end())) {
            return Fail(kGuru04No5);
        }
        if (given.size() != wanted.size()) return Fail(kGuru04No1);
        if (ColumnAscending(m_user, 2)) return Pass(kGuru04Ok);
        return Fail(kGuru04No4);
    }

    Verdict Aggregates() {
        if (NoStars()) return Fail(kGuru05NoStars);
        Check(kSumOfRatios);
        if (CellNumber(m_check, 1, 0) == CellNumber(m_user, 1, 0)) return Pass(kGuru05Ok);
        return Fail(kGuru05No);
    }

    Verdict InsertValues() {
        if (NoStars()) return Fail(kGuru06NoStars);
        Check(kHighlightedClasses);
        if (m_check.m_rowCount == 0) return Fail(kGuru06No1);
        if (!ColumnAllEqual(m_check, 1, 7)) return Fail(kGuru06No2);
        if (ColumnMin(m_check, 0) < 5000.0f || ColumnMax(m_check, 0) > 15000.0f) {
            return Fail(kGuru06No3);
        }
        if (m_check.m_rowCount != 6) return Fail(kGuru06No4);
        Check(kFiveHighlights);
        if (CellInteger(m_check, 1, 0) == 1) return InsertedWithValues(m_lastRun);
        return Fail(kGuru06No4);
    }

    // Exactly the stars from 10000 to 11000 that exist, each once.
    Verdict InsertSelect() {
        if (NoStars()) return Fail(kGuru07NoStars);
        Check(kHighlightRange);
        // A failed query (no table hilight) leaves no row: nothing highlighted.
        const int highlights = m_check.m_rowCount == 2 ? CellInteger(m_check, 1, 0) : 0;
        if (highlights == 0) return Fail(kGuru07No4);
        if (CellInteger(m_check, 1, 1) != 0) return Fail(kGuru07No);
        if (CellInteger(m_check, 1, 2) != 0) return Fail(kGuru07No3);
        if (CellInteger(m_check, 1, 3) != 0) return Fail(kGuru07No2);
        return InsertedWithOneSelect(m_lastRun);
    }

    // Inside the learner's transaction the stars below 10000 must be gone
    // and every other star there; the rollback then shows how many the
    // transaction took from 10000 up, and that it took the ones below.
    Verdict Transactions() {
        // Without a journal the ROLLBACK below would take nothing back, and
        // the learner's DELETE would be kept for good.
        if (JournalOff(m_runCheck, m_check)) return BarredTrial(CheckTrial::Bar::NoJournal);
        Check(kStarsBelowAndFrom10000);
        if (m_check.m_rowCount != 2) return Fail(kGuru08No1);
        const int below = CellInteger(m_check, 1, 0);
        const int kept = CellInteger(m_check, 1, 1);
        if (below + kept < 100) return Fail(kGuru08No1);
        if (below != 0) return Fail(kGuru08No2);
        Check(kRollBackAndCount);
        Verdict verdict = Fail(kGuru08No3);
        if (m_check.m_rowCount == 2 && CellInteger(m_check, 1, 0) > 0) {
            verdict = CellInteger(m_check, 1, 1) == kept ? Pass(kGuru08Ok) : Fail(kGuru08No4);
        }
        verdict.sceneChanged = true;
        return verdict;
    }

    Verdict Update() {
        if (StarsInDatabase() < 20000) return Fail(kTooFewStars);
        Check(kBandThickness);
        const bool measured =
            m_check.m_rowCount == 2 && m_check.Cell(1, 0) != ResultTable::kNullMarkup;
        if (measured && CellNumber(m_check, 1, 0) <= kGeneratedRatio * kFlatEnough &&
            CellNumber(m_check, 1, 1) <= kGeneratedBand * kFlatEnough) {
            return Pass(kGuru09Ok);
        }
        return Fail(kGuru09No1);
    }

    const ResultTable& m_user;
    const LastRun& m_lastRun;
    ResultTable& m_check;
    const CheckQuery& m_runCheck;
};

// The learner's last run, where the chapter judges its result: a failed one
// or none at all is said first, with the engine's text.
Verdict JudgeRun(const LastRun& lastRun) {
    if (!lastRun.ran) return Fail(kNothingRun);
    if (!lastRun.failed) return Verdict{};
    return Fail(kRunFailed, "<p><b>The engine said</b>: <font color=\"#b23a2a\"><tt>" +
                                EscapeHtml(lastRun.error.c_str()) + "</tt></font></p>");
}

}  // namespace

LastRun RecordRun(sqlite3* db, const std::string& sql, const QueryOutcome& outcome) {
    LastRun run{true, !outcome.succeeded, {}, sql, {TextThatTookEffect(sql, outcome)}};
    if (!run.failed) return run;
    // The engine keeps the message of the statement that failed until the
    // connection runs the next one.
    if (outcome.stopped) {
        run.error = "interrupted";
    } else if (!outcome.error.empty()) {
        run.error = outcome.error;
    } else if (db == nullptr) {
        run.error = "no database is open";
    } else {
        run.error = sqlite3_errmsg(db);
    }
    return run;
}

Verdict JudgeExercise(int index, const ResultTable& user, const LastRun& lastRun,
                      ResultTable& check, const CheckQuery& runCheck) {
    Judgement judgement(user, lastRun, check, runCheck);
    Verdict verdict;
    if (JudgedOnResult(index)) verdict = JudgeRun(lastRun);
    if (verdict.page == nullptr) verdict = judgement.Chapter(index);
    if (verdict.page != nullptr) verdict.note += judgement.ShadowNote();
    return verdict;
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
