#include "guide/later_chapter_checks.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "guide/archive_entries.h"
#include "guide/check_trial.h"
#include "guide/column_readers.h"
#include "guide/verdicts.h"
#include "guide/way_trials.h"

namespace {

// The answers the learner's own results are held against. Each is worked out
// on the learner's database as it is now, so that earlier changes (deleted
// stars, say) change the answer and the learner's query alike.
constexpr const char* kBigPlanetClasses =
    "SELECT DISTINCT s.class FROM main.stars s JOIN main.planets p ON p.starid = s.starid "
    "WHERE p.radius > 99.99";
constexpr const char* kPlanetsOfHighlighted =
    "SELECT s.name, p.name FROM main.hilight h JOIN main.stars s ON s.starid = h.starid "
    "LEFT JOIN main.planets p ON p.starid = s.starid";
constexpr const char* kPlanetsOfHighlightedInner =
    "SELECT s.name, p.name FROM main.hilight h JOIN main.stars s ON s.starid = h.starid "
    "JOIN main.planets p ON p.starid = s.starid";
constexpr const char* kPopularClasses =
    "SELECT class, COUNT(*) FROM main.stars GROUP BY class HAVING COUNT(*) > 1800";
constexpr const char* kAllClasses = "SELECT class, COUNT(*) FROM main.stars GROUP BY class";

// Changes of the galaxy on trial that change those answers: a typed-in
// answer stays as it was. A planet above 99.99 for a star of another class;
// a highlighted star with planets no longer highlighted; the popular class
// with the fewest stars given a class number of its own.
constexpr const char* kAnotherClassWithABigPlanet =
    "UPDATE main.planets SET radius = 100 WHERE planetid = (SELECT MIN(p.planetid) FROM "
    "main.planets p JOIN main.stars s ON s.starid = p.starid WHERE s.class NOT IN (SELECT "
    "DISTINCT s.class FROM main.stars s JOIN main.planets p ON p.starid = s.starid WHERE "
    "p.radius > 99.99))";
constexpr const char* kOneHighlightWithPlanetsLess =
    "DELETE FROM main.hilight WHERE starid = (SELECT MIN(starid) FROM main.hilight WHERE "
    "starid IN (SELECT starid FROM main.planets))";
constexpr const char* kLeastPopularClassRenamed =
    "UPDATE main.stars SET class = 99 WHERE class = (SELECT class FROM main.stars GROUP BY "
    "class HAVING COUNT(*) > 1800 ORDER BY COUNT(*) LIMIT 1)";

// Sets of stars, each a SELECT of one column named starid.
constexpr const char* kMostPlanets =
    "SELECT s.starid AS starid FROM main.stars s JOIN main.planets p ON p.starid = s.starid "
    "GROUP BY s.starid HAVING COUNT(*) = (SELECT MAX(n) FROM (SELECT COUNT(*) AS n "
    "FROM main.stars s JOIN main.planets p ON p.starid = s.starid GROUP BY s.starid))";
constexpr const char* kBrightStars = "SELECT starid FROM main.stars WHERE intensity > 0.18";
constexpr const char* kBrightClass0 =
    "SELECT starid FROM main.stars WHERE intensity > 0.18 AND class = 0";
constexpr const char* kBrightestStars = "SELECT starid FROM main.stars WHERE intensity > 0.195";
constexpr const char* kStarsWithPlanets =
    "SELECT starid FROM main.stars WHERE starid IN (SELECT starid FROM main.planets)";
constexpr const char* kStarsWithMoons =
    "SELECT starid FROM main.stars WHERE starid IN (SELECT p.starid FROM main.planets p "
    "JOIN main.moons m ON m.planetid = p.planetid)";

// Chapter 14 asks for starid INTEGER and note TEXT: the engine's own rule
// for a declared type's affinity, so that INT or VARCHAR pass as well. instr,
// since PRAGMA case_sensitive_like changes what LIKE matches.
constexpr const char* kExpeditionColumnTypes =
    "SELECT COUNT(*) FROM pragma_table_info('expedition', 'main') WHERE "
    "(lower(name) = 'starid' AND instr(upper(type), 'INT') > 0) OR (lower(name) = 'note' AND "
    "instr(upper(type), 'INT') = 0 AND (instr(upper(type), 'CHAR') > 0 OR "
    "instr(upper(type), 'CLOB') > 0 OR instr(upper(type), 'TEXT') > 0))";

// The query that chapter 20 makes fast.
constexpr const char* kIndexedQueryPlan =
    "EXPLAIN QUERY PLAN SELECT name FROM main.planets WHERE radius > 99.99";

// The learner's uncommitted changes are gone: the view must reload.
Verdict RolledBack() { return Verdict{false, kTrialRolledBack, true, {}}; }

bool HasDuplicateRows(const ResultTable& table) {
    const std::vector<std::string> rows = SortedRows(table);
    return std::adjacent_find(rows.begin(), rows.end()) != rows.end();
}

class LaterJudgement {
  public:
    LaterJudgement(const ResultTable& user, const LastRun& lastRun, ResultTable& check,
                   const CheckQuery& runCheck)
        : m_user(user),
          m_lastRun(lastRun),
          m_check(check),
          m_runCheck(runCheck),
          m_trial(runCheck, check) {}

    Verdict Chapter(int index) {
        switch (index) {
            case 9:
                return DistinctJoin();
            case 10:
                return Subquery();
            case 11:
                return LeftJoin();
            case 12:
                return View();
            case 13:
                return CreateTable();
            case 14:
                return Constraints();
            case 15:
                return AlterTable();
            case 16:
                return GroupBy();
            case 17:
                return SetOperations();
            case 18:
                return Trigger();
            case 19:
                return Index();
            default:
                return Verdict{};
        }
    }

  private:
    void Check(const std::string& sql) {
        m_check.ResetCounts();
        m_runCheck(sql.c_str(), m_check);
    }

    int Count(const std::string& sql) { return CheckCount(m_runCheck, m_check, sql); }

    // Whether the learner's last result holds the rows of `sql`, in any order.
    bool UserHasRowsOf(const char* sql) {
        Check(sql);
        // Every answer of these chapters has rows; none fills the table.
        if (m_check.m_rowCount < 2 || m_check.m_rowCount == ResultTable::kMaxRows) return false;
        if (m_user.m_columnCount != m_check.m_columnCount) return false;
        return SortedRows(m_user) == SortedRows(m_check);
    }

    bool HasPlanets() { return Count("SELECT COUNT(*) FROM main.planets") > 0; }

    // Highlighted stars that exist but are not in `set`; -1 when it cannot tell.
    int HighlightedOutside(const char* set) {
        return Count(
            std::string("SELECT COUNT(*) FROM main.hilight h JOIN main.stars s ON s.starid = "
                        "h.starid WHERE h.starid NOT IN (") +
            set + ")");
    }
    // Stars of `set` that are not highlighted; -1 when it cannot tell.
    int MissingFromHighlights(const char* set) {
        return Count(std::string("SELECT COUNT(*) FROM (") + set +
                     ") WHERE starid NOT IN (SELECT starid FROM main.hilight WHERE starid IS NOT "
                     "NULL)");
    }
    // Rows of `table` whose starid is not in `set`, plus stars of `set` that
    // are not in it; -1 when it cannot tell.
    int Difference(const std::string& table, const char* set) {
        return Count("SELECT (SELECT COUNT(*) FROM " + table + " WHERE starid IS NULL OR starid " +
                     "NOT IN (" + set + ")) + (SELECT COUNT(*) FROM (" + set +
                     ") WHERE starid NOT IN (SELECT starid FROM " + table +
                     " WHERE starid IS NOT NULL))");
    }
    // Whether no star stands in more than one row of `table`.
    bool EachStarOnce(const std::string& table) {
        return Count("SELECT COUNT(*) = COUNT(DISTINCT starid) FROM " + table) == 1;
    }
    int Exists(const char* type, const char* name) {
        return Count(std::string("SELECT COUNT(*) FROM main.sqlite_master WHERE type = '") + type +
                     "' AND lower(name) = '" + name + "'");
    }
    int ColumnsNamed(const char* table, const char* names) {
        return Count(std::string("SELECT COUNT(*) FROM pragma_table_info('") + table +
                     "', 'main') WHERE lower(name) IN (" + names + ")");
    }

    Verdict DistinctJoin() {
        if (!HasPlanets()) return Fail(kNot25k);
        if (m_user.m_rowCount == 0) return Fail(kGuru10No3);
        if (m_user.m_columnCount != 1) return Fail(kGuru10No1);
        if (HasDuplicateRows(m_user)) return Fail(kGuru10No2);
        if (UserHasRowsOf(kBigPlanetClasses)) {
            return ResultFollowsTheGalaxy(
                m_lastRun, m_runCheck, m_check,
                {{kAnotherClassWithABigPlanet}, kBigPlanetClasses, kGuru10Ok, kGuru10No4});
        }
        return Fail(kGuru10No3);
    }

    Verdict Subquery() {
        if (!HasPlanets()) return Fail(kNot25k);
        if (Count("SELECT COUNT(*) FROM main.hilight") <= 0) return Fail(kGuru11No1);
        if (HighlightedOutside(kMostPlanets) != 0) return Fail(kGuru11No2);
        if (MissingFromHighlights(kMostPlanets) != 0) return Fail(kGuru11No3);
        return FoundByASubquery();
    }

    // The task asks for the greatest number to be found, not typed in: on
    // trial, a star that had fewer gets one planet more than any, and the
    // learner's highlighting, run again, must highlight it alone.
    Verdict FoundByASubquery() {
        const std::vector<std::string> work = HighlightWork(m_lastRun);
        if (work.empty()) return Fail(kGuru11No4);
        if (const CheckTrial::Bar bar = m_trial.Begin(); bar != CheckTrial::Bar::None) {
            return BarredTrial(bar);
        }
        ReadTheMainTables(m_runCheck, m_check);
        const int star = Count("SELECT MIN(starid) FROM main.stars WHERE starid NOT IN (" +
                               std::string(kMostPlanets) + ")");
        const int planets = Count("SELECT COUNT(*) FROM main.planets");
        const std::string given = std::to_string(star);
        m_trial.Try(
            "INSERT INTO main.planets (starid, orbitdistance, name, color, radius) SELECT " +
            given +
            ", orbitdistance, name, color, radius FROM main.planets WHERE starid = "
            "(SELECT MIN(starid) FROM (" +
            kMostPlanets + ")) UNION ALL SELECT " + given + ", 1, 'guru', 1, 1");
        // Where the galaxy refuses the change, the way cannot be seen: the
        // highlights decide.
        bool found = star < 0 || Count("SELECT COUNT(*) FROM main.planets") <= planets;
        if (!found) {
            m_trial.Try("DELETE FROM main.hilight");
            for (const std::string& statement : work) m_trial.Try(statement);
            found = HighlightedOutside(kMostPlanets) == 0 &&
                    MissingFromHighlights(kMostPlanets) == 0 &&
                    Count("SELECT COUNT(*) FROM main.hilight WHERE starid = " + given) > 0;
        }
        m_trial.End();
        if (m_trial.LostTheLearnersTransaction()) return RolledBack();
        return found ? Pass(kGuru11Ok) : Fail(kGuru11No4);
    }

    Verdict LeftJoin() {
        if (Count("SELECT COUNT(*) FROM main.planets WHERE starid BETWEEN 1 AND 10") <= 0 ||
            Count("SELECT COUNT(*) FROM main.stars WHERE starid BETWEEN 1 AND 10") != 10) {
            return Fail(kNot25k);
        }
        if (Count("SELECT COUNT(*) = 10 AND COUNT(DISTINCT starid) = 10 AND MIN(starid) = 1 AND "
                  "MAX(starid) = 10 FROM main.hilight") != 1) {
            return Fail(kGuru12No3);
        }
        if (UserHasRowsOf(kPlanetsOfHighlighted)) {
            return ResultFollowsTheGalaxy(
                m_lastRun, m_runCheck, m_check,
                {{kOneHighlightWithPlanetsLess}, kPlanetsOfHighlighted, kGuru12Ok, kGuru12No4});
        }
        if (UserHasRowsOf(kPlanetsOfHighlightedInner)) return Fail(kGuru12No1);
        return Fail(kGuru12No2);
    }

    Verdict View() {
        if (Exists("view", "bright") <= 0) return Fail(kGuru13No1);
        if (Difference("main.bright", kBrightStars) != 0 || !EachStarOnce("main.bright")) {
            return Fail(kGuru13No2);
        }
        if (Count("SELECT COUNT(*) FROM main.hilight") <= 0 ||
            HighlightedOutside(kBrightClass0) != 0 || MissingFromHighlights(kBrightClass0) != 0) {
            return Fail(kGuru13No3);
        }
        return FromTheView();
    }

    // The task asks for the highlights to be read from the view, not from a
    // copy of its WHERE: on trial, the view leaves out one bright star of
    // class 0, and the learner's highlighting, run again, must leave it out
    // too. A TEMP view bright is dropped on trial: the one judged is in
    // orbitra.db.
    Verdict FromTheView() {
        const std::vector<std::string> work = HighlightWork(m_lastRun);
        if (work.empty()) return Fail(kGuru13No4);
        if (const CheckTrial::Bar bar = m_trial.Begin(); bar != CheckTrial::Bar::None) {
            return BarredTrial(bar);
        }
        ReadTheMainTables(m_runCheck, m_check);
        const std::string left =
            std::to_string(Count("SELECT MIN(starid) FROM (" + std::string(kBrightClass0) + ")"));
        const std::string changed = std::string(kBrightClass0) + " AND starid <> " + left;
        m_trial.Try("DROP VIEW main.bright");
        m_trial.Try(
            "CREATE VIEW main.bright AS SELECT * FROM main.stars WHERE intensity > 0.18 "
            "AND starid <> " +
            left);
        // Where the galaxy refuses the change, the way cannot be seen: the
        // highlights decide.
        bool fromTheView = Count("SELECT COUNT(*) FROM main.bright WHERE starid = " + left) != 0;
        if (!fromTheView) {
            m_trial.Try("DELETE FROM main.hilight");
            for (const std::string& statement : work) m_trial.Try(statement);
            fromTheView = HighlightedOutside(changed.c_str()) == 0 &&
                          MissingFromHighlights(changed.c_str()) == 0;
        }
        m_trial.End();
        if (m_trial.LostTheLearnersTransaction()) return RolledBack();
        return fromTheView ? Pass(kGuru13Ok) : Fail(kGuru13No4);
    }

    // The expedition table holds each of the brightest stars once.
    bool HoldsTheBrightestStars() {
        return Difference("main.expedition", kBrightestStars) == 0 &&
               EachStarOnce("main.expedition");
    }

    // Whether the galaxy still has the stars that the expedition visits.
    bool HasTheBrightestStars() {
        return Count(std::string("SELECT COUNT(*) FROM (") + kBrightestStars + ")") > 0;
    }

    Verdict CreateTable() {
        if (!HasTheBrightestStars()) return Fail(kNot25k);
        if (Exists("table", "expedition") <= 0) return Fail(kGuru14No1);
        if (ColumnsNamed("expedition", "'starid', 'note'") != 2) return Fail(kGuru14No2);
        if (Count(kExpeditionColumnTypes) != 2) return Fail(kGuru14No4);
        if (!HoldsTheBrightestStars()) return Fail(kGuru14No3);
        return FilledWithOneSelect(m_lastRun);
    }

    // Rows of the expedition table; -1 when it cannot tell.
    int ExpeditionRows() { return Count("SELECT COUNT(*) FROM main.expedition"); }

    // Whether the expedition table takes the row that `insert` tries to add.
    bool Takes(const std::string& insert) {
        const int before = ExpeditionRows();
        m_trial.Try(insert);
        return before >= 0 && ExpeditionRows() == before + 1;
    }

    Verdict Constraints() {
        if (!HasTheBrightestStars()) return Fail(kNot25k);
        if (Exists("table", "expedition") <= 0 ||
            ColumnsNamed("expedition", "'starid', 'note'") != 2 || !HoldsTheBrightestStars()) {
            return Fail(kGuru15No1);
        }
        if (Count("SELECT COUNT(*) FROM pragma_table_info('expedition', 'main') WHERE pk > 0") <=
            0) {
            return Fail(kGuru15No2);
        }
        // "OR ABORT" overrides a conflict clause of the table's own, so that
        // a refused row never takes the learner's transaction with it.
        constexpr const char* kUnusedStar =
            "(SELECT MIN(starid) FROM main.stars WHERE starid NOT IN (SELECT starid FROM "
            "main.expedition "
            "WHERE starid IS NOT NULL))";
        if (const CheckTrial::Bar bar = m_trial.Begin(); bar != CheckTrial::Bar::None) {
            return BarredTrial(bar);
        }
        const bool good = Takes(std::string("INSERT OR ABORT INTO main.expedition (starid, note) "
                                            "SELECT ") +
                                kUnusedStar + ", 'guru'");
        const bool null =
            Takes("INSERT OR ABORT INTO main.expedition (starid, note) VALUES (NULL, 'guru')");
        // Another note than the good row's: a UNIQUE over starid and note
        // together would refuse the same pair, yet let a star in twice.
        const bool twice = Takes(
            "INSERT OR ABORT INTO main.expedition (starid, note) SELECT MIN(starid), 'guru again' "
            "FROM main.expedition");
        const bool empty = Takes(std::string("INSERT OR ABORT INTO main.expedition (starid, note) "
                                             "SELECT ") +
                                 kUnusedStar + ", ''");
        const bool noNote = Takes(std::string("INSERT OR ABORT INTO main.expedition (starid, note) "
                                              "SELECT ") +
                                  kUnusedStar + ", NULL");
        m_trial.End();
        if (m_trial.LostTheLearnersTransaction()) return RolledBack();
        if (!good) return Fail(kGuru15No1);
        if (null) return Fail(kGuru15No3);
        if (twice) return Fail(kGuru15No4);
        if (empty) return Fail(kGuru15No5);
        if (noNote) return Fail(kGuru15No6);
        return Pass(kGuru15Ok);
    }

    Verdict AlterTable() {
        if (!HasPlanets()) return Fail(kNot25k);
        if (ColumnsNamed("expedition", "'planets'") != 1) return Fail(kGuru16No1);
        if (Count("SELECT COUNT(*) FROM main.expedition WHERE planets IS NULL") != 0) {
            return Fail(kGuru16No2);
        }
        // The planets are counted once per star and joined, not once per
        // row: the learner's table may be long and the index on planets gone.
        if (ExpeditionRows() <= 0 ||
            Count("SELECT COUNT(*) FROM main.expedition e LEFT JOIN (SELECT starid, COUNT(*) AS n "
                  "FROM "
                  "main.planets GROUP BY starid) c ON c.starid = e.starid WHERE e.planets IS NOT "
                  "ifnull(c.n, 0)") != 0) {
            return Fail(kGuru16No3);
        }
        return FilledByOneUpdate(m_lastRun, m_runCheck, m_check);
    }

    Verdict GroupBy() {
        if (Count("SELECT COUNT(*) FROM (" + std::string(kPopularClasses) + ")") <= 0) {
            return Fail(kNot25k);
        }
        if (m_user.m_columnCount != 2) return Fail(kGuru17No2);
        if (UserHasRowsOf(kPopularClasses)) {
            return ResultFollowsTheGalaxy(
                m_lastRun, m_runCheck, m_check,
                {{kLeastPopularClassRenamed}, kPopularClasses, kGuru17Ok, kGuru17No4});
        }
        if (UserHasRowsOf(kAllClasses)) return Fail(kGuru17No1);
        return Fail(kGuru17No3);
    }

    Verdict SetOperations() {
        const std::string withoutMoons =
            std::string(kStarsWithPlanets) + " EXCEPT " + kStarsWithMoons;
        if (Count("SELECT COUNT(*) FROM main.moons") <= 0 ||
            Count("SELECT COUNT(*) FROM (" + withoutMoons + ")") <= 0) {
            return Fail(kNot25k);
        }
        if (Count("SELECT COUNT(*) FROM main.hilight h WHERE h.starid IN (" +
                  std::string(kStarsWithMoons) + ")") != 0) {
            return Fail(kGuru18No1);
        }
        if (HighlightedOutside(kStarsWithPlanets) != 0) return Fail(kGuru18No2);
        if (MissingFromHighlights(withoutMoons.c_str()) != 0) return Fail(kGuru18No3);
        return InsertedWithExcept(m_lastRun);
    }

    // Whether highlighting a star that is not highlighted yet writes one row
    // into sightings, and that row with its starid.
    bool LogsOnce() {
        const int star = Count(
            "SELECT coalesce((SELECT MIN(starid) FROM main.stars WHERE starid NOT IN (SELECT "
            "starid "
            "FROM main.hilight WHERE starid IS NOT NULL)), (SELECT MAX(starid) + 1 FROM "
            "main.hilight), 1)");
        if (star < 0) return false;
        const std::string own =
            "SELECT COUNT(*) FROM main.sightings WHERE starid = " + std::to_string(star);
        constexpr const char* kAll = "SELECT COUNT(*) FROM main.sightings";
        const int ownBefore = Count(own);
        const int allBefore = Count(kAll);
        m_trial.Try("INSERT OR ABORT INTO main.hilight (starid) VALUES (" + std::to_string(star) +
                    ")");
        return ownBefore >= 0 && Count(own) == ownBefore + 1 && Count(kAll) == allBefore + 1;
    }

    Verdict Trigger() {
        if (Count("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'trigger' AND "
                  "lower(tbl_name) = 'hilight'") <= 0) {
            return Fail(kGuru19No1);
        }
        if (const CheckTrial::Bar bar = m_trial.Begin(); bar != CheckTrial::Bar::None) {
            return BarredTrial(bar);
        }
        // Two stars, one after the other: a trigger that logs every
        // highlight again writes the first star anew with the second.
        const bool logged = LogsOnce() && LogsOnce();
        m_trial.End();
        if (m_trial.LostTheLearnersTransaction()) return RolledBack();
        if (!logged) return Fail(kGuru19No2);
        return Pass(kGuru19Ok);
    }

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

    const ResultTable& m_user;
    const LastRun& m_lastRun;
    ResultTable& m_check;
    const CheckQuery& m_runCheck;
    CheckTrial m_trial;
};

}  // namespace

Verdict JudgeLaterChapter(int index, const ResultTable& user, const LastRun& lastRun,
                          ResultTable& check, const CheckQuery& runCheck) {
    return LaterJudgement(user, lastRun, check, runCheck).Chapter(index);
}
