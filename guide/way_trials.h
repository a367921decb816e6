// Judging the way a task was done, where its page asks for one that the
// tables alone cannot show (VALUES, a subquery, a view, one UPDATE, EXCEPT):
// 1. the statements are read from the runs since the chapter was chosen,
//    not from the last one, since the pages invite a look with a SELECT
//    before the button is pressed;
// 2. a statement's kind is read from its words, past strings, quoted names
//    and comments, as the engine's own tokens would have it;
// 3. where a typed-in answer and a found one differ only on another galaxy,
//    the statements that did the work run again inside a trial savepoint on
//    a galaxy changed for the purpose, and everything is taken back.
#pragma once

#include <string>
#include <vector>

#include "guide/chapter_checks.h"

struct QueryOutcome;

// The part of `sql` that took effect in the run that `outcome` reports: all
// of it, or what came before the statement that failed.
std::string TextThatTookEffect(const std::string& sql, const QueryOutcome& outcome);

// One statement of the learner's that wrote a table, as its words show it.
struct TableWrite {
    enum class Kind { Insert, Update, Delete };
    Kind kind = Kind::Insert;
    // The table written, lower-cased, without its schema.
    std::string table;
    // An INSERT .. VALUES (DEFAULT VALUES included), and its rows.
    bool values = false;
    int valueRows = 0;
    // An EXCEPT anywhere in the statement.
    bool except = false;
    // A word of the statement outside every bracket, lower-cased: the
    // columns that an UPDATE sets are among them.
    std::vector<std::string> topWords;
    std::string text;
};

// The statements of a text, each with its semicolon, as the engine's rule
// for a complete statement parts them; the last may lack one. A part of
// nothing but blanks, comments and semicolons is left out. Linear in the
// text's length.
std::vector<std::string> SplitStatements(const std::string& text);

// The last statement of `text` that only reads (a SELECT, VALUES or a WITH
// of them), without its semicolon, so that a check may read from it as a
// subquery; empty when there is none.
std::string LastReadingStatement(const std::string& text);

// What `statement` writes; false when it writes no table directly (a SELECT,
// a CREATE, a transaction's statement).
bool ReadTableWrite(const std::string& statement, TableWrite& write);

// Whether a statement only reads: a SELECT, VALUES or a WITH that leads to
// one of them.
bool OnlyReads(const std::string& statement);

// The statements of the runs since the chapter was chosen that wrote
// `table` (lower-case) after it was last emptied (by a DELETE without WHERE,
// or dropped or made anew), earliest first.
std::vector<TableWrite> WritesSinceEmptied(const LastRun& runs, const char* table);

// Whether a run since the chapter was chosen emptied `table` (lower-case):
// a DELETE without WHERE, or the table dropped or made anew.
bool EmptiedSinceChosen(const LastRun& runs, const char* table);

// A hint for a page about highlights that do not belong: old ones may be
// left, unless hilight was emptied since the chapter was chosen.
std::string OldHighlightsHint(const LastRun& runs);

// The statements that did the highlighting since hilight was last emptied,
// to run again on trial; none when no INSERT is among them. Only writes of
// hilight run again: nothing of a text that could end the learner's
// transaction (and keep the trial's rows), change a setting or make or drop
// a table.
std::vector<std::string> HighlightWork(const LastRun& runs);

// Inside a trial: drops the TEMP tables and views that hide the tables of
// orbitra.db which a learner's statement run again reads, so that it reads
// those the checks judge. The trial's end brings them back.
void ReadTheMainTables(const CheckQuery& runCheck, ResultTable& check);

// Chapter 6: every highlight since hilight was emptied went in with
// INSERT .. VALUES, at least the five that the table holds.
Verdict InsertedWithValues(const LastRun& runs);

// Chapter 7: the highlights since hilight was emptied went in with one
// INSERT .. SELECT, and nothing else wrote the table.
Verdict InsertedWithOneSelect(const LastRun& runs);

// Chapter 14: the rows of expedition since it was made (or emptied) went in
// with one INSERT .. SELECT; an UPDATE of them afterwards is no matter.
Verdict FilledWithOneSelect(const LastRun& runs);

// Chapter 16: the last UPDATE of expedition that sets planets fills the
// column by itself, and counts: on trial a star of the expedition gets one
// planet more, and the UPDATE, run again, must give it the new count. A
// table made since the chapter was chosen must have got planets by ALTER
// TABLE.
Verdict FilledByOneUpdate(const LastRun& runs, const CheckQuery& runCheck, ResultTable& check);

// A change of the galaxy on trial that changes a result-judged chapter's
// answer, the check query of that answer, and the verdict pages.
struct ResultChange {
    std::vector<const char*> statements;
    const char* answer;
    const char* pass;
    const char* fail;
};

// Chapters judged on the learner's result whose task asks for the answer to
// be worked out, not typed in: on trial the galaxy is changed, the reading
// statements of the learner's last text run again, and the last of them
// that gives rows must give the answer on the changed galaxy too.
Verdict ResultFollowsTheGalaxy(const LastRun& runs, const CheckQuery& runCheck, ResultTable& check,
                               const ResultChange& change);

// Chapter 18: every highlight since hilight was emptied went in with an
// INSERT .. SELECT .. EXCEPT SELECT.
Verdict InsertedWithExcept(const LastRun& runs);
