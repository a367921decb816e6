#include "guide/chapter_checks.h"

#include <sqlite3.h>

#include <string>

#include "guide/archive_entries.h"
#include "guide/chapters.h"
#include "guide/check_trial.h"
#include "guide/column_readers.h"
#include "guide/verdicts.h"
#include "guide/way_trials.h"
#include "query/query_runner.h"
#include "query/run_watch.h"
#include "query/translated.h"

namespace {

// One line for each TEMP object that a learner's query meets where a
// check reads the table of orbitra.db.
std::string ShadowNote(ResultTable& check, const CheckQuery& runCheck) {
    check.ResetCounts();
    runCheck(kShadowingTempObjects, check);
    std::string note;
    for (int r = 1; r < check.m_rowCount; ++r) {
        const std::string type = check.Cell(r, 0);
        const std::string name = EscapeHtml(check.Cell(r, 1).c_str());
        const std::string upper = type == "view" ? "VIEW" : type == "trigger" ? "TRIGGER" : "TABLE";
        note += "<p><font color=\"#b23a2a\"><b>" + std::string(Tr("Note")) + "</b>: ";
        const std::string tt = "<tt>" + name + "</tt>";
        if (type == "trigger") {
            note +=
                Said(Tr("a TEMP trigger %s on %s fires now, and so it did while I judged, but "
                        "it is gone when Orbitra ends."),
                     tt.c_str(), ("<tt>" + EscapeHtml(check.Cell(r, 2).c_str()) + "</tt>").c_str());
        } else {
            const std::string inMain = "<tt>main." + name + "</tt>";
            note += Said(type == "view"
                             ? Tr("a TEMP view %s hides your view of that name. It vanishes when "
                                  "Orbitra ends, so I judged the one in orbitra.db, %s.")
                             : Tr("a TEMP table %s hides your table of that name. It vanishes when "
                                  "Orbitra ends, so I judged the one in orbitra.db, %s."),
                         tt.c_str(), inMain.c_str());
        }
        note += Said(Tr(" Drop it with %s."),
                     ("<tt>DROP " + upper + " temp." + name + "</tt>").c_str()) +
                "</font></p>";
    }
    return note;
}

std::string EngineSaid(const LastRun& lastRun) {
    return "<p><b>" + std::string(Tr("The engine said")) + "</b>: <font color=\"#b23a2a\"><tt>" +
           EscapeHtml(lastRun.error.c_str()) + "</tt></font></p>";
}

// The learner's last run, where the chapter judges its result: a failed one
// or none at all is said first, with the engine's text.
Verdict JudgeRun(const LastRun& lastRun) {
    if (!lastRun.ran) return Fail(kNothingRun);
    if (!lastRun.failed) return Verdict{};
    return Fail(kRunFailed, EngineSaid(lastRun));
}

// Where the chapter judges the galaxy's state, a last run that failed is
// said first too: what it left is not what the learner meant to leave.
// The welcome page judges nothing.
Verdict JudgeStatements(const LastRun& lastRun) {
    if (!lastRun.ran || !lastRun.failed) return Verdict{};
    return Fail(kStatementFailed, EngineSaid(lastRun));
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
    // No selection, or an entry past the list, has nothing to judge.
    if (index < 0 || index >= kChapterCount) return Verdict{};
    const Chapter& chapter = kChapters[index];
    Verdict verdict;
    if (chapter.judgedOnResult) {
        verdict = JudgeRun(lastRun);
    } else if (chapter.judge != nullptr && chapter.judge != JudgeWelcome) {
        verdict = JudgeStatements(lastRun);
    }
    if (verdict.page == nullptr && chapter.judge != nullptr) {
        verdict = chapter.judge(JudgeInput{user, lastRun, check, runCheck});
    }
    if (verdict.page != nullptr) verdict.note += ShadowNote(check, runCheck);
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
