// Chapter 26. INSERT .. ON CONFLICT: the stars above 0.19 into the
// expedition table in one statement, new ones noted 'new', those already
// there noted 'again' with the rest of their row kept.
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/reads_on_trial.h"
#include "guide/way_trials.h"
#include "query/translated.h"

namespace {

constexpr const char* kVisited = "SELECT starid FROM main.stars WHERE intensity > 0.19";
constexpr const char* kTasksUpsert =
    "INSERT INTO main.expedition (starid, note) SELECT starid, 'new' FROM main.stars WHERE "
    "intensity > 0.19 ON CONFLICT (starid) DO UPDATE SET note = 'again'";
// On trial the table is set as it might be before the statement: some
// stars of the set gone from it, some with another note, and a star
// brighter than before, which must come in.
constexpr const char* kSomeGone =
    "DELETE FROM main.expedition WHERE starid IN (SELECT starid FROM main.expedition WHERE "
    "starid IN ("
    "SELECT starid FROM main.stars WHERE intensity > 0.19"
    ") ORDER BY starid LIMIT 5)";
constexpr const char* kSomeNoted =
    "UPDATE main.expedition SET note = 'earlier' WHERE starid IN (SELECT starid FROM "
    "main.expedition ORDER BY starid DESC LIMIT 5)";
constexpr const char* kOneBrighter =
    "UPDATE main.stars SET intensity = 0.193 WHERE starid = (SELECT MIN(starid) FROM main.stars "
    "WHERE intensity <= 0.19 AND starid NOT IN (SELECT starid FROM main.expedition))";
// The rows as the trial compares them: every column of the rows that were
// there before (their visit and planets too), the star and note of all.
constexpr const char* kKeptRows =
    "SELECT * FROM main.expedition WHERE starid IN (SELECT starid FROM temp.guru_before) ORDER "
    "BY starid";
constexpr const char* kNotes = "SELECT starid, note FROM main.expedition ORDER BY starid";

bool Replaces(const TableWrite& write) {
    const std::vector<std::string>& words = write.topWords;
    return (words.size() > 2 && words[0] == "insert" && words[1] == "or" &&
            words[2] == "replace") ||
           (!words.empty() && words[0] == "replace");
}

class Chapter26 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Upsert() {
        if (Count("SELECT COUNT(*) FROM (" + std::string(kVisited) + ")") <= 0) {
            return Fail(kNot25k);
        }
        if (Exists("table", "expedition") != 1 ||
            ColumnsNamed("expedition", "'starid', 'note'") != 2 || !StarIdUnique()) {
            return Fail(kGuru26No1);
        }
        const int missing = Count("SELECT COUNT(*) FROM (" + std::string(kVisited) +
                                  " EXCEPT SELECT starid FROM main.expedition)");
        if (missing != 0) {
            return Fail(kGuru26No2,
                        SawNote(Said(Tr("%d stars above 0.19 not in expedition."), missing)));
        }
        const std::vector<TableWrite> writes = WritesSinceEmptied(m_lastRun, "expedition");
        if (writes.empty()) {
            return Fail(
                kGuru26No3,
                SawNote(Tr("no statement that wrote expedition since you chose this chapter "
                           "or last emptied the table.")));
        }
        if (writes.back().kind != TableWrite::Kind::Insert) {
            const bool update = writes.back().kind == TableWrite::Kind::Update;
            return Fail(
                kGuru26No3,
                SawNote((update ? Tr("an UPDATE of expedition after your last INSERT into it.")
                                : Tr("a DELETE of expedition after your last INSERT into it."))));
        }
        return JudgedOnTrial(writes.back());
    }

  private:
    // ON CONFLICT (starid) needs starid unique: a UNIQUE index of it alone,
    // or the table's INTEGER PRIMARY KEY.
    bool StarIdUnique() {
        return Count(
                   "SELECT COUNT(*) FROM pragma_index_list('expedition', 'main') l WHERE "
                   "l.\"unique\" AND (SELECT group_concat(name) FROM pragma_index_info(l.name, "
                   "'main')) = 'starid'") > 0 ||
               Count(
                   "SELECT COUNT(*) FROM pragma_table_info('expedition', 'main') WHERE pk = 1 "
                   "AND lower(name) = 'starid' AND upper(type) = 'INTEGER' AND (SELECT "
                   "MAX(pk) FROM pragma_table_info('expedition', 'main')) = 1") > 0;
    }

    Verdict JudgedOnTrial(const TableWrite& write) {
        ResultRows givenKept, givenNotes, wantedKept, wantedNotes;
        const TrialEnd end = OnTrial(
            m_runCheck, m_check,
            [&](CheckTrial& trial) {
                for (const char* change : {kSomeGone, kSomeNoted, kOneBrighter}) trial.Try(change);
                trial.Try("CREATE TEMP TABLE guru_before AS SELECT starid FROM main.expedition");
                // The learner's statement and the task's, each from the same rows.
                trial.Try("SAVEPOINT guru_upsert");
                trial.Try(write.text);
                givenKept = RowsOfQuery(m_runCheck, m_check, kKeptRows);
                givenNotes = RowsOfQuery(m_runCheck, m_check, kNotes);
                trial.Try("ROLLBACK TO guru_upsert");
                trial.Try(kTasksUpsert);
                wantedKept = RowsOfQuery(m_runCheck, m_check, kKeptRows);
                wantedNotes = RowsOfQuery(m_runCheck, m_check, kNotes);
            },
            CheckTrial::Runs::TheLearnersWrites);
        if (end.bar != CheckTrial::Bar::None) return end.refusal;
        if (end.lost) return end.unfinished;
        // The trial refused by the galaxy: the way cannot be seen.
        if (wantedNotes.rows.empty()) return Pass(kGuru26Ok);
        if (givenKept != wantedKept && Replaces(write)) return Fail(kGuru26No4);
        if (givenKept != wantedKept || givenNotes != wantedNotes) return Fail(kGuru26No5);
        return Pass(kGuru26Ok);
    }
};

}  // namespace

Verdict JudgeUpsert(const JudgeInput& input) { return Chapter26(input).Upsert(); }
