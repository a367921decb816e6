#include "query/query_runner.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <vector>

#include "query/error_hints.h"
#include "query/query_plan.h"
#include "query/result_page.h"
#include "query/run_watch.h"
#include "query/sql_text.h"
#include "query/statement_effect.h"
#include "query/translated.h"

namespace {

// Gives each result its own header in the one table, while the row limit
// counts the rows of all results of the text.
struct Collector {
    explicit Collector(ResultTable& table) : table(table) {}
    ResultTable& table;
    // Data rows of the earlier results of the text.
    int rowsBefore = 0;
    // Data rows of the running statement.
    int rows = 0;
    bool limitReached = false;
    // A value could not be stored.
    bool outOfMemory = false;
};

int CollectResultRow(void* context, int columnCount, char** values, char** names) {
    auto& collector = *static_cast<Collector*>(context);
    if (values == nullptr) return 0;
    ResultTable& table = collector.table;
    // The first row of a result replaces the result before it.
    if (collector.rows == 0 && table.m_rowCount > 0) table.ClearUsed();
    const int rc = ResultTable::CollectRow(&table, columnCount, values, names);
    collector.rows = std::max(0, table.m_rowCount - 1);
    if (rc != 0) {
        collector.limitReached = table.m_rowCount == ResultTable::kMaxRows;
        collector.outOfMemory = !collector.limitReached;
        return 1;
    }
    if (collector.rowsBefore + collector.rows >= ResultTable::kMaxRows - 1) {
        try {
            table.m_notice += Tr(ResultTable::kTooLargeNotice);
        } catch (const std::bad_alloc&) {
            collector.outOfMemory = true;
            return 1;
        }
        collector.limitReached = true;
        return 1;
    }
    return 0;
}

// A statement that ran to its end: where it was and what it did.
struct Done {
    int number;
    int line;
    std::string did;
};

struct Failure {
    int rc = SQLITE_OK;
    std::string error;
    // The failing statement's bytes in the text, and the error's offset in it.
    std::size_t begin = 0;
    std::size_t end = 0;
    int offset = -1;
    int number = 0;
    int line = 0;
};

struct TextRun {
    std::vector<Done> done;
    Failure failure;
    bool failed = false;
    // Ran out of memory (the collector could not store a value).
    bool outOfMemory = false;
    // The row limit stopped the text with statements left after it.
    bool statementsLeft = false;
    // A statement prepared or run may have changed the database.
    bool mayHaveChanged = false;
    // Where the statements that did not run begin.
    const char* rest = nullptr;
    int restLine = 0;
    // The page of a run that ends well, as it grows: each result's table
    // and every statement's line go on it as the statement ends, so that
    // the one table can take the next result.
    std::string page = kPageStart;
    bool anyRows = false;
    // Statements without rows left off the page for its length, and where
    // the first of them would have been.
    int unlisted = 0;
    std::size_t unlistedAt = 0;
};

int LinesIn(const char* from, const char* to) {
    return static_cast<int>(std::count(from, to, '\n'));
}

// Where the error is in `statement` when the engine gives no place: a
// missing table where it is named, the end of an incomplete statement.
int PlaceOfError(const std::string& statement, const std::string& error) {
    if (error == "incomplete input") return static_cast<int>(statement.size());
    const char* prefix = "no such table: ";
    if (error.compare(0, std::strlen(prefix), prefix) != 0) return -1;
    std::string name = error.substr(std::strlen(prefix));
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(dot + 1);
    const char* p = statement.c_str();
    for (SqlToken token = NextSqlToken(p); token.begin != token.end; token = NextSqlToken(p)) {
        if (token.Name().size() == name.size() && EditDistance(token.Name(), name) == 0)
            return static_cast<int>(token.begin - statement.c_str());
    }
    return -1;
}

// The line of a result that the row limit ended: the rows after the ones
// shown were never read, so nothing says how many there are.
std::string CapLine(int rows, bool labelled) {
    if (labelled)
        return TrCount("only the first row was read; the rest, if any, were not",
                       "only the first %ld rows were read; the rest, if any, were not", rows);
    return TrCount("Only the first row was read; the rest, if any, were not",
                   "Only the first %ld rows were read; the rest, if any, were not", rows);
}

std::string StatementLabel(int number, int line) {
    return Said(Tr("Statement %d (line %d)"), number, line);
}

// Statements without rows listed one a line in a text, up to these many; a
// text of thousands gets a count for the rest.
constexpr int kListedLinesOfAText = 300;

// Puts what the statement that ended did on the page: its result's table
// and notices, when it had rows, then its line.
void AppendDone(TextRun& run, const Done& done, const Collector& collector, bool labelled,
                std::size_t& shownBytes) {
    std::string& page = run.page;
    if (collector.rows > 0) {
        run.anyRows = true;
        // A plan reads as a tree; its rows stay below it.
        if (IsQueryPlan(collector.table)) page += QueryPlanTree(collector.table);
        AppendTable(page, collector.table, shownBytes);
        // Under the notice of the limit that left them.
        if (run.statementsLeft) {
            page += "<br>";
            page += Tr(kStatementsSkippedNotice);
        }
        // Under a notice, the line starts a line of its own.
        if (page.compare(page.size() - 14, 14, "<br clear=all>") != 0) page += "<br>";
    } else if (static_cast<int>(run.done.size()) - run.unlisted > kListedLinesOfAText) {
        // A result is always shown with its line; of the statements without
        // one, the first few hundred are.
        if (run.unlisted++ == 0) run.unlistedAt = page.size();
        return;
    }
    if (labelled) page += StatementLabel(done.number, done.line) + ": ";
    page += done.did + "<br>";
}

// sqlite3_exec reports that a callback stopped it, not where, nor what each
// statement did. So the text is handed to it one statement at a time, each
// found by the engine's parser just before it runs (so that it sees what
// the statements before it made). The engine runs the same statements in
// the same order as with the whole text.
TextRun RunText(sqlite3* db, const std::string& sql, Collector& collector, bool labelled,
                RunWatch& watch, std::size_t& shownBytes) {
    TextRun run;
    const char* text = sql.c_str();
    const char* rest = text;
    int line = 1;
    const char* counted = text;
    int number = 0;
    for (;;) {
        rest = SkipToStatement(rest);
        line += LinesIn(counted, rest);
        counted = rest;
        if (*rest == '\0') break;
        sqlite3_stmt* statement = nullptr;
        const char* end = nullptr;
        int rc = sqlite3_prepare_v2(db, rest, -1, &statement, &end);
        Failure& failure = run.failure;
        // Decided as it is prepared, whether it then runs or not: a PRAGMA
        // acts as it is prepared.
        run.mayHaveChanged =
            run.mayHaveChanged || (rc == SQLITE_OK ? statement && StatementMayChange(statement)
                                                   : UnpreparedStatementMayChange(rest));
        if (rc != SQLITE_OK) {
            // What does not parse is not run: the engine's text and place
            // are those that running it would give.
            failure.rc = rc;
            failure.error = sqlite3_errmsg(db);
            failure.offset = sqlite3_error_offset(db);
            end = StatementEnd(rest);
        } else if (statement == nullptr || end == rest) {
            // Nothing but comments the reader above did not know of.
            sqlite3_finalize(statement);
            if (end == rest) break;
            rest = end;
            continue;
        }
        const bool returnsRows = statement && sqlite3_column_count(statement) > 0;
        sqlite3_finalize(statement);
        ++number;
        const std::string piece(rest, end);
        if (rc == SQLITE_OK && number > 1 && watch.StopAskedBetweenStatements()) {
            // Stopped before it began, as the engine would stop it.
            rc = SQLITE_INTERRUPT;
            failure.rc = rc;
            failure.error = sqlite3_errstr(rc);
            failure.offset = -1;
        }
        if (rc == SQLITE_OK) {
            collector.rows = 0;
            char* error = nullptr;
            rc = sqlite3_exec(db, piece.c_str(), &CollectResultRow, &collector, &error);
            const bool ended = rc == SQLITE_OK || (rc == SQLITE_ABORT && collector.limitReached);
            if (!ended) {
                failure.rc = rc;
                failure.error = error ? error : sqlite3_errstr(rc);
                failure.offset = sqlite3_error_offset(db);
            }
            sqlite3_free(error);
            if (collector.outOfMemory) {
                run.outOfMemory = true;
                return run;
            }
            if (ended) {
                run.done.push_back(Done{number, line,
                                        collector.limitReached && returnsRows
                                            ? CapLine(collector.rows, labelled)
                                            : StatementDid(piece.c_str(), returnsRows,
                                                           collector.rows, sqlite3_changes(db))});
                if (collector.limitReached) run.statementsLeft = *SkipToStatement(end) != '\0';
                AppendDone(run, run.done.back(), collector, labelled, shownBytes);
                collector.rowsBefore += collector.rows;
                if (collector.limitReached) {
                    run.rest = end;
                    run.restLine = line + LinesIn(rest, end);
                    return run;
                }
                rest = end;
                continue;
            }
        }
        run.failed = true;
        failure.begin = static_cast<std::size_t>(rest - text);
        failure.end = static_cast<std::size_t>(end - text);
        if (failure.offset < 0 || static_cast<std::size_t>(failure.offset) > piece.size())
            failure.offset = PlaceOfError(piece, failure.error);
        failure.number = number;
        failure.line = line;
        run.rest = end;
        run.restLine = line + LinesIn(rest, end);
        return run;
    }
    return run;
}

std::string TimeText(double milliseconds) {
    return milliseconds < 1 ? Tr("under 1 ms")
                            : Said(Tr("%lld ms"), static_cast<long long>(milliseconds + 0.5));
}

std::string TimeLine(double milliseconds, int statements) {
    const std::string time = TimeText(milliseconds);
    if (statements == 1) return Said(Tr("Ran in %s."), time.c_str());
    return Said(Tr("%d statements ran in %s."), statements, time.c_str());
}

// "the third", "statement 12": the statement of that number, after "the".
std::string Ordinal(int number) {
    static constexpr const char* kWords[] = {
        TrMark("the first"), TrMark("the second"), TrMark("the third"),   TrMark("the fourth"),
        TrMark("the fifth"), TrMark("the sixth"),  TrMark("the seventh"), TrMark("the eighth"),
        TrMark("the ninth"), TrMark("the tenth")};
    if (number >= 1 && number <= 10) return Tr(kWords[number - 1]);
    return Said(Tr("statement %d"), number);
}

// The last line of a run that failed at statement `failed`: what ran before
// it, and that it did not.
std::string FailedTimeLine(double milliseconds, int failed, bool stopped) {
    const std::string time = TimeText(milliseconds);
    if (failed == 1) return Said(Tr("Ran in %s."), time.c_str());
    const std::string ran = TrCount("%ld statement ran", "%ld statements ran", failed - 1);
    // TRANSLATORS: "2 statements ran, the third failed, in 4 ms."
    return Said(stopped ? Tr("%s, %s was stopped, in %s.") : Tr("%s, %s failed, in %s."),
                ran.c_str(), Ordinal(failed).c_str(), time.c_str());
}

// The line for the statements without rows that were left off the page.
void ListUnlisted(TextRun& run) {
    if (run.unlisted > 0)
        run.page.insert(run.unlistedAt,
                        TrCount("and %ld more statement that returned no rows.",
                                "and %ld more statements that returned no rows.", run.unlisted) +
                            "<br>");
}

std::string SuccessPage(TextRun& run, double milliseconds) {
    const int count = static_cast<int>(run.done.size());
    if (count == 0) return std::string(kPageStart) + Tr(kNoRowsLine) + kPageEnd;
    std::string& page = run.page;
    ListUnlisted(run);
    if (!run.anyRows) page.insert(std::strlen(kPageStart), std::string(Tr(kNoRowsLine)) + "<br>");
    page += TimeLine(milliseconds, count);
    page += kPageEnd;
    MakeValidUtf8(page);
    return std::move(page);
}

// The page of a failed run: the tables and lines of the statements that ran
// before the failure, as a run that ends well shows them, then the failure,
// its mark and hint, then the statements that were not run.
std::string FailurePage(sqlite3* db, const std::string& sql, TextRun& run, bool stopped,
                        double milliseconds) {
    const Failure& failure = run.failure;
    const int after = CountStatements(run.rest);
    const int total = failure.number + after;
    ListUnlisted(run);
    std::string page = std::move(run.page);
    if (total > 1) {
        page += Said(Tr("Statement %d of %d failed:"), failure.number, total) + "<br>";
    }
    page += "<font color=red>";
    AppendEscaped(page, failure.error.c_str(), false);
    page += "</font>";
    if (stopped) {
        page += "<br>";
        page += Tr(kStoppedNotice);
    }
    const std::string statement = sql.substr(failure.begin, failure.end - failure.begin);
    page += MarkedStatement(statement, failure.offset);
    // The learner's own Esc needs no hint beyond the notice above.
    const std::string hint = stopped ? "" : ErrorHint(db, statement, failure.error.c_str());
    if (!hint.empty()) page += hint + "<br><br>";
    if (after > 0) {
        const int first = failure.number + 1;
        const int line = run.restLine + LinesIn(run.rest, SkipToStatement(run.rest));
        if (after == 1) {
            page += Said(Tr("%s was not run."), StatementLabel(first, line).c_str()) + "<br>";
        } else {
            page += Said(Tr("Statements %d to %d, from line %d on, were not run."), first, total,
                         line) +
                    "<br>";
        }
    }
    page += FailedTimeLine(milliseconds, failure.number, stopped);
    page += kPageEnd;
    MakeValidUtf8(page);
    return page;
}

}  // namespace

QueryOutcome RunQuery(sqlite3* db, const std::string& sql, ResultTable& table,
                      const std::function<bool()>& shouldStop) {
    table.Clear();
    QueryOutcome outcome;
    if (db == nullptr) {
        // The connection can be gone after a failed regeneration.
        outcome.page = BuildErrorPage(Tr("no database is open"));
        return outcome;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        Collector collector(table);
        std::size_t shownBytes = 0;
        TextRun run;
        {
            RunWatch watch(db, RunLimits{0, 0, shouldStop});
            run = RunText(db, sql, collector, CountStatements(sql.c_str()) > 1, watch, shownBytes);
            // Esc may also reach the engine as sqlite3_interrupt from the
            // window's thread, while the hook says it was asked.
            outcome.stopped = run.failed && run.failure.rc == SQLITE_INTERRUPT &&
                              (watch.Stopped() || (shouldStop && shouldStop()));
        }
        outcome.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        outcome.statementsRun = static_cast<int>(run.done.size()) + (run.failed ? 1 : 0);
        outcome.mayHaveChanged = run.mayHaveChanged;
        if (run.outOfMemory || (run.failed && run.failure.rc == SQLITE_NOMEM)) {
            outcome.page = BuildErrorPage(sqlite3_errstr(SQLITE_NOMEM));
        } else if (run.failed) {
            const Failure& failure = run.failure;
            outcome.error = failure.error;
            outcome.failedBegin = static_cast<int>(failure.begin);
            outcome.failedEnd = static_cast<int>(failure.end);
            if (failure.offset >= 0)
                outcome.errorOffset = static_cast<int>(failure.begin) + failure.offset;
            outcome.page = FailurePage(db, sql, run, outcome.stopped, outcome.milliseconds);
        } else {
            outcome.succeeded = true;
            outcome.page = SuccessPage(run, outcome.milliseconds);
        }
    } catch (const std::bad_alloc&) {
        outcome.succeeded = false;
        outcome.page = BuildErrorPage(sqlite3_errstr(SQLITE_NOMEM));
    }
    return outcome;
}
