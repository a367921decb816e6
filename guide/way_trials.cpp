#include "guide/way_trials.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "guide/archive_entries.h"
#include "guide/chapters.h"
#include "guide/check_trial.h"
#include "guide/column_readers.h"
#include "guide/learner_text.h"
#include "guide/verdicts.h"
#include "query/query_runner.h"
#include "query/result_table.h"
#include "query/translated.h"

namespace {

// The runs kept since the chapter was chosen, and their bytes: a learner who
// runs a long text again and again keeps the window's memory small, and a
// check the statements it needs, which are among the last.
constexpr size_t kKeptRuns = 200;
constexpr size_t kKeptBytes = 4 << 20;

// A statement quoted on a verdict page is cut at this many bytes.
constexpr size_t kQuotedBytes = 300;

// Chapter 6's table holds exactly this many highlights when the way is judged.
constexpr int kChapter6Highlights = 5;

// Rows of expedition whose planets is not its star's number of planets.
constexpr const char* kMiscountedRows =
    "SELECT COUNT(*) FROM main.expedition e LEFT JOIN (SELECT starid, COUNT(*) AS n FROM "
    "main.planets GROUP BY starid) c ON c.starid = e.starid WHERE e.planets IS NOT ifnull(c.n, 0)";

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

class TokenReader {
  public:
    explicit TokenReader(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    bool Word(const char* word) const {
        return m_at < m_tokens.size() && m_tokens[m_at].kind == Token::Kind::Word &&
               m_tokens[m_at].text == word;
    }
    bool Symbol(char symbol) const {
        return m_at < m_tokens.size() && m_tokens[m_at].kind == Token::Kind::Symbol &&
               m_tokens[m_at].text[0] == symbol;
    }
    void Skip(size_t count = 1) { m_at += count; }
    bool AtEnd() const { return m_at >= m_tokens.size(); }

    // A table's name, past its schema: "main.hilight" gives "hilight".
    std::string TableName() {
        if (AtEnd() || (m_tokens[m_at].kind != Token::Kind::Word &&
                        m_tokens[m_at].kind != Token::Kind::Name)) {
            return "";
        }
        std::string name = AsciiLower(m_tokens[m_at++].text);
        if (Symbol('.') && m_at + 1 < m_tokens.size()) {
            Skip();
            name = AsciiLower(m_tokens[m_at++].text);
        }
        return name;
    }

    // Past a bracketed run that starts here.
    void SkipBrackets() {
        int depth = 0;
        do {
            if (Symbol('(')) ++depth;
            if (Symbol(')')) --depth;
            Skip();
        } while (!AtEnd() && depth > 0);
    }

    // To the first word outside brackets that is one of `words`.
    bool SkipToOneOf(std::initializer_list<const char*> words) {
        int depth = 0;
        for (; !AtEnd(); Skip()) {
            if (Symbol('(')) ++depth;
            if (Symbol(')')) --depth;
            if (depth != 0) continue;
            for (const char* word : words) {
                if (Word(word)) return true;
            }
        }
        return false;
    }

    // The bracketed rows that follow VALUES.
    int ValueRows() {
        int rows = 0;
        int depth = 0;
        for (; !AtEnd(); Skip()) {
            if (Symbol('(') && depth++ == 0) ++rows;
            if (Symbol(')')) --depth;
            if (depth == 0 && m_tokens[m_at].kind == Token::Kind::Word) break;
        }
        return rows;
    }

    const std::vector<Token>& All() const { return m_tokens; }

  private:
    std::vector<Token> m_tokens;
    size_t m_at = 0;
};

// The table that `statement` drops or makes anew (lower-cased), which
// leaves it empty; empty when it is no such statement.
std::string TableMadeEmpty(const std::string& statement) {
    TokenReader reader(Tokens(statement));
    const bool drop = reader.Word("DROP");
    if (!drop && !reader.Word("CREATE")) return "";
    reader.Skip();
    if (reader.Word("TEMP") || reader.Word("TEMPORARY")) reader.Skip();
    if (!reader.Word("TABLE")) return "";
    reader.Skip();
    // CREATE TABLE IF NOT EXISTS keeps a table that is there, rows and all.
    if (reader.Word("IF")) {
        if (!drop) return "";
        reader.Skip(2);
    }
    return reader.TableName();
}

// Whether `statement` is ALTER TABLE `table` ADD [COLUMN] `column`.
bool AddsColumn(const std::string& statement, const char* table, const char* column) {
    TokenReader reader(Tokens(statement));
    if (!reader.Word("ALTER")) return false;
    reader.Skip();
    if (!reader.Word("TABLE")) return false;
    reader.Skip();
    if (reader.TableName() != table || !reader.Word("ADD")) return false;
    reader.Skip();
    if (reader.Word("COLUMN")) reader.Skip();
    return reader.TableName() == column;
}

// Whether the runs since the chapter was chosen made the expedition table
// and gave it no column planets with ALTER TABLE afterwards: the column
// came with the table. A table made before cannot be told.
bool PlanetsMadeWithTheTable(const LastRun& runs) {
    bool made = false;
    for (const std::string& text : runs.texts) {
        for (const std::string& statement : SplitStatements(text)) {
            if (TableMadeEmpty(statement) == "expedition") {
                made = TokenReader(Tokens(statement)).Word("CREATE");
            } else if (AddsColumn(statement, "expedition", "planets")) {
                made = false;
            }
        }
    }
    return made;
}

bool Empties(const TableWrite& write) {
    return write.kind == TableWrite::Kind::Delete &&
           std::find(write.topWords.begin(), write.topWords.end(), "where") == write.topWords.end();
}

// A statement of the learner's as a page quotes it: cut short, not inside a
// character.
std::string Quoted(const std::string& statement) {
    const size_t start = statement.find_first_not_of(" \t\r\n");
    std::string text = start == std::string::npos ? "" : statement.substr(start);
    if (text.size() > kQuotedBytes) {
        size_t cut = kQuotedBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + " ..";
    }
    return SawNote("<tt>" + EscapeHtml(text.c_str()) + "</tt>");
}

}  // namespace

std::vector<std::string> SplitStatements(const std::string& text) {
    // The engine's own rule for a complete statement (sqlite3_complete), read
    // in one pass: a semicolon outside strings, quoted names and comments
    // ends one, unless it stands inside CREATE TRIGGER .. END. Asking
    // sqlite3_complete at every semicolon would read the statement again
    // each time, which is quadratic for a string of many semicolons.
    enum Kind { kSemi, kBlank, kOther, kExplain, kCreate, kTemp, kTrigger, kEnd };
    enum State {
        kInvalid,
        kStart,
        kNormal,
        kInExplain,
        kInCreate,
        kInTrigger,
        kSemiInTrigger,
        kEndInTrigger
    };
    static constexpr unsigned char kNext[8][8] = {
        /*               Semi Blank Other Explain Create Temp Trigger End */
        /* Invalid */ {kStart, kInvalid, kNormal, kInExplain, kInCreate, kNormal, kNormal, kNormal},
        /* Start */ {kStart, kStart, kNormal, kInExplain, kInCreate, kNormal, kNormal, kNormal},
        /* Normal */ {kStart, kNormal, kNormal, kNormal, kNormal, kNormal, kNormal, kNormal},
        /* Explain */
        {kStart, kInExplain, kInExplain, kNormal, kInCreate, kNormal, kNormal, kNormal},
        /* Create */ {kStart, kInCreate, kNormal, kNormal, kNormal, kInCreate, kInTrigger, kNormal},
        /* Trigger */
        {kSemiInTrigger, kInTrigger, kInTrigger, kInTrigger, kInTrigger, kInTrigger, kInTrigger,
         kInTrigger},
        /* Semi */
        {kSemiInTrigger, kSemiInTrigger, kInTrigger, kInTrigger, kInTrigger, kInTrigger, kInTrigger,
         kEndInTrigger},
        /* End */
        {kStart, kEndInTrigger, kInTrigger, kInTrigger, kInTrigger, kInTrigger, kInTrigger,
         kInTrigger},
    };
    const auto wordKind = [](std::string word) {
        word = AsciiLower(std::move(word));
        if (word == "create") return kCreate;
        if (word == "trigger") return kTrigger;
        if (word == "temp" || word == "temporary") return kTemp;
        if (word == "end") return kEnd;
        if (word == "explain") return kExplain;
        return kOther;
    };
    const auto idChar = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '$' || c >= 0x80;
    };
    std::vector<std::string> statements;
    const size_t size = text.size();
    size_t begin = 0;
    size_t at = 0;
    int state = kInvalid;
    // Whether the statement so far holds more than blanks and comments.
    bool words = false;
    const auto closeAt = [&](size_t from, char close) {
        const size_t end = text.find(close, from);
        return end == std::string::npos ? size : end + 1;
    };
    while (at < size) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        Kind kind = kOther;
        size_t next = at + 1;
        if (c == ';') {
            kind = kSemi;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
            kind = kBlank;
        } else if (c == '/' && at + 1 < size && text[at + 1] == '*') {
            const size_t end = text.find("*/", at + 2);
            next = end == std::string::npos ? size : end + 2;
            kind = kBlank;
        } else if (c == '-' && at + 1 < size && text[at + 1] == '-') {
            const size_t end = text.find('\n', at);
            next = end == std::string::npos ? size : end + 1;
            kind = kBlank;
        } else if (c == '[') {
            next = closeAt(at + 1, ']');
        } else if (c == '\'' || c == '"' || c == '`') {
            // A doubled quote reads as two strings side by side, as the
            // engine's rule has it: the same kind of token.
            next = closeAt(at + 1, static_cast<char>(c));
        } else if (idChar(c)) {
            while (next < size && idChar(static_cast<unsigned char>(text[next]))) ++next;
            // No word the rule knows is longer than "temporary".
            kind = next - at > 9 ? kOther : wordKind(text.substr(at, next - at));
        }
        state = kNext[state][kind];
        if (kind != kSemi && kind != kBlank) words = true;
        at = next;
        if (kind == kSemi && state == kStart) {
            if (words) statements.push_back(text.substr(begin, at - begin));
            begin = at;
            words = false;
        }
    }
    if (words || statements.empty()) statements.push_back(text.substr(begin));
    return statements;
}

bool ReadTableWrite(const std::string& statement, TableWrite& write) {
    TokenReader reader(Tokens(statement));
    if (reader.Word("WITH") &&
        !reader.SkipToOneOf({"INSERT", "REPLACE", "UPDATE", "DELETE", "SELECT", "VALUES"})) {
        return false;
    }
    write = TableWrite{};
    write.text = statement;
    if (reader.Word("INSERT") || reader.Word("REPLACE")) {
        const bool insert = reader.Word("INSERT");
        reader.Skip();
        if (insert && reader.Word("OR")) reader.Skip(2);
        if (!reader.Word("INTO")) return false;
        reader.Skip();
        write.kind = TableWrite::Kind::Insert;
        write.table = reader.TableName();
        if (reader.Word("AS")) reader.Skip(2);
        if (reader.Symbol('(')) reader.SkipBrackets();
        if (reader.Word("DEFAULT")) {
            write.values = true;
            write.valueRows = 1;
        } else if (reader.Word("VALUES")) {
            reader.Skip();
            write.values = true;
            write.valueRows = reader.ValueRows();
        }
    } else if (reader.Word("UPDATE")) {
        reader.Skip();
        if (reader.Word("OR")) reader.Skip(2);
        write.kind = TableWrite::Kind::Update;
        write.table = reader.TableName();
    } else if (reader.Word("DELETE")) {
        reader.Skip();
        if (!reader.Word("FROM")) return false;
        reader.Skip();
        write.kind = TableWrite::Kind::Delete;
        write.table = reader.TableName();
    } else {
        return false;
    }
    if (write.table.empty()) return false;
    int depth = 0;
    for (const Token& token : reader.All()) {
        if (token.kind == Token::Kind::Symbol && token.text == "(") ++depth;
        if (token.kind == Token::Kind::Symbol && token.text == ")") --depth;
        if (token.kind == Token::Kind::Word && token.text == "EXCEPT") write.except = true;
        if (depth == 0 && (token.kind == Token::Kind::Word || token.kind == Token::Kind::Name)) {
            write.topWords.push_back(AsciiLower(token.text));
        }
    }
    return true;
}

std::vector<TableWrite> WritesSinceEmptied(const LastRun& runs, const char* table) {
    std::vector<TableWrite> writes;
    for (const std::string& text : runs.texts) {
        for (const std::string& statement : SplitStatements(text)) {
            if (TableMadeEmpty(statement) == table) {
                writes.clear();
                continue;
            }
            TableWrite write;
            if (!ReadTableWrite(statement, write) || write.table != table) continue;
            if (Empties(write)) {
                writes.clear();
            } else {
                writes.push_back(std::move(write));
            }
        }
    }
    return writes;
}

bool EmptiedSinceChosen(const LastRun& runs, const char* table) {
    for (const std::string& text : runs.texts) {
        for (const std::string& statement : SplitStatements(text)) {
            if (TableMadeEmpty(statement) == table) return true;
            TableWrite write;
            if (ReadTableWrite(statement, write) && write.table == table && Empties(write)) {
                return true;
            }
        }
    }
    return false;
}

std::string OldHighlightsHint(const LastRun& runs) {
    if (EmptiedSinceChosen(runs, "hilight")) return "";
    return "<p><b>" + std::string(Tr("Hint")) + "</b>: " +
           Said(Tr("you have not emptied hilight since you chose this chapter, so old highlights "
                   "from earlier may be left. Clear them with %s and insert yours again."),
                "<tt>DELETE FROM hilight</tt>") +
           "</p>";
}

std::vector<std::string> HighlightWork(const LastRun& runs) {
    const std::vector<TableWrite> writes = WritesSinceEmptied(runs, "hilight");
    const bool inserts = std::any_of(writes.begin(), writes.end(), [](const TableWrite& write) {
        return write.kind == TableWrite::Kind::Insert;
    });
    std::vector<std::string> work;
    if (!inserts) return work;
    for (const TableWrite& write : writes) work.push_back(write.text);
    return work;
}

void ReadTheMainTables(const CheckQuery& runCheck, ResultTable& check) {
    check.ResetCounts();
    runCheck(kShadowingTempObjects, check);
    std::vector<std::string> drops;
    for (int r = 1; r < check.m_rowCount; ++r) {
        // A TEMP trigger hides nothing that a statement reads.
        if (check.Cell(r, 0) == "trigger") continue;
        std::string name;
        for (const char c : check.Cell(r, 1)) {
            name += c;
            if (c == '"') name += c;
        }
        drops.push_back(std::string(check.Cell(r, 0) == "view" ? "DROP VIEW" : "DROP TABLE") +
                        " temp.\"" + name + "\"");
    }
    for (const std::string& drop : drops) {
        check.ResetCounts();
        runCheck(drop.c_str(), check);
    }
}

Verdict InsertedWithValues(const LastRun& runs) {
    int rows = 0;
    for (const TableWrite& write : WritesSinceEmptied(runs, "hilight")) {
        if (write.kind == TableWrite::Kind::Delete) continue;
        if (write.kind != TableWrite::Kind::Insert || !write.values) {
            return Fail(kGuru06No5, Quoted(write.text));
        }
        rows += write.valueRows;
    }
    if (rows < kChapter6Highlights) {
        return Fail(
            kGuru06No5,
            SawNote(Said(Tr("%d row(s) go in with VALUES since you chose this chapter or last "
                            "emptied hilight."),
                         rows)));
    }
    return Pass(kGuru06Ok);
}

Verdict InsertedWithOneSelect(const LastRun& runs) {
    const std::vector<TableWrite> writes = WritesSinceEmptied(runs, "hilight");
    if (writes.empty()) {
        return Fail(
            kGuru07No5,
            SawNote(Tr("no INSERT INTO hilight since you chose this chapter or last emptied "
                       "hilight.")));
    }
    const TableWrite& first = writes.front();
    if (first.kind != TableWrite::Kind::Insert || first.values) {
        return Fail(kGuru07No5, Quoted(first.text));
    }
    if (writes.size() > 1) return Fail(kGuru07No5, Quoted(writes[1].text));
    return Pass(kGuru07Ok);
}

Verdict FilledWithOneSelect(const LastRun& runs) {
    bool inserted = false;
    for (const TableWrite& write : WritesSinceEmptied(runs, "expedition")) {
        // The notes may be changed afterwards; the rows may not.
        if (write.kind == TableWrite::Kind::Update) continue;
        if (write.kind != TableWrite::Kind::Insert || write.values || inserted) {
            return Fail(kGuru14No5, Quoted(write.text));
        }
        inserted = true;
    }
    if (!inserted) {
        return Fail(
            kGuru14No5,
            SawNote(Tr("no INSERT INTO expedition since you chose this chapter or last made "
                       "the table.")));
    }
    return Pass(kGuru14Ok);
}

Verdict FilledByOneUpdate(const LastRun& runs, const CheckQuery& runCheck, ResultTable& check) {
    std::string update;
    for (const TableWrite& write : WritesSinceEmptied(runs, "expedition")) {
        if (write.kind == TableWrite::Kind::Update &&
            std::find(write.topWords.begin(), write.topWords.end(), "planets") !=
                write.topWords.end()) {
            update = write.text;
        }
    }
    if (update.empty()) {
        return Fail(kGuru16No4,
                    SawNote(Tr("no UPDATE of expedition that sets planets since you chose this "
                               "chapter.")));
    }
    if (PlanetsMadeWithTheTable(runs)) return Fail(kGuru16No5);
    CheckTrial trial(runCheck, check, CheckTrial::Runs::TheLearnersWrites);
    if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
    ReadTheMainTables(runCheck, check);
    const int star = CheckCount(runCheck, check,
                                "SELECT MIN(e.starid) FROM main.expedition e JOIN main.stars s ON "
                                "s.starid = e.starid");
    constexpr const char* kPlanets = "SELECT COUNT(*) FROM main.planets";
    const int planets = CheckCount(runCheck, check, kPlanets);
    trial.Try("INSERT INTO main.planets (starid, orbitdistance, name, color, radius) VALUES (" +
              std::to_string(star) + ", 1, 'guru', 1, 1)");
    // Where the galaxy refuses the change, the way cannot be seen: the
    // numbers decide.
    bool counts = star < 0 || planets < 0 || CheckCount(runCheck, check, kPlanets) <= planets;
    if (!counts) {
        // On an emptied column: an UPDATE that reaches only the stars with
        // planets (an UPDATE .. FROM a join, or one after an UPDATE or a
        // DEFAULT that gave 0) leaves the others empty. A column that
        // refuses NULL is emptied with -1; one that refuses both is run on
        // as it is.
        for (const char* empty : {"NULL", "-1"}) {
            trial.Try(std::string("UPDATE OR ABORT main.expedition SET planets = ") + empty);
            if (CheckCount(
                    runCheck, check,
                    std::string("SELECT COUNT(*) FROM main.expedition WHERE planets IS NOT ") +
                        empty) == 0) {
                break;
            }
        }
        trial.Try(update);
        counts = CheckCount(runCheck, check, kMiscountedRows) == 0;
    }
    if (trial.Unfinished()) return trial.UnfinishedVerdict();
    return counts ? Pass(kGuru16Ok) : Fail(kGuru16No4, Quoted(update));
}

Verdict InsertedWithExcept(const LastRun& runs) {
    bool inserted = false;
    for (const TableWrite& write : WritesSinceEmptied(runs, "hilight")) {
        if (write.kind == TableWrite::Kind::Delete) continue;
        if (write.kind != TableWrite::Kind::Insert || write.values || !write.except) {
            return Fail(kGuru18No4, Quoted(write.text));
        }
        inserted = true;
    }
    if (!inserted) {
        return Fail(
            kGuru18No4,
            SawNote(Tr("no INSERT INTO hilight since you chose this chapter or last emptied "
                       "hilight.")));
    }
    return Pass(kGuru18Ok);
}

bool OnlyReads(const std::string& statement) {
    TableWrite write;
    if (ReadTableWrite(statement, write)) return false;
    TokenReader reader(Tokens(statement));
    return reader.Word("SELECT") || reader.Word("VALUES") ||
           (reader.Word("WITH") && reader.SkipToOneOf({"SELECT", "VALUES"}));
}

namespace {

// A result as the judgement compares it: its columns and its rows in any order.
struct Rows {
    int columns = 0;
    std::vector<std::string> sorted;
    bool operator==(const Rows& other) const {
        return columns == other.columns && sorted == other.sorted;
    }
};

Rows RowsOf(const CheckQuery& runCheck, ResultTable& check, const std::string& sql) {
    check.ResetCounts();
    runCheck(sql.c_str(), check);
    if (check.m_rowCount < 2) return Rows{};
    return Rows{check.m_columnCount, SortedRows(check)};
}

}  // namespace

std::string LastReadingStatement(const std::string& text) {
    const std::vector<std::string> statements = SplitStatements(text);
    for (auto statement = statements.rbegin(); statement != statements.rend(); ++statement) {
        if (!OnlyReads(*statement)) continue;
        std::string read = *statement;
        while (!read.empty() && (read.back() == ';' || read.back() == ' ' || read.back() == '\n' ||
                                 read.back() == '\t' || read.back() == '\r')) {
            read.pop_back();
        }
        return read;
    }
    return "";
}

Verdict ResultFollowsTheGalaxy(const LastRun& runs, const CheckQuery& runCheck, ResultTable& check,
                               const ResultChange& change) {
    CheckTrial trial(runCheck, check, CheckTrial::Runs::TheLearnersReads);
    if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
    ReadTheMainTables(runCheck, check);
    const Rows before = RowsOf(runCheck, check, change.answer);
    for (const char* statement : change.statements) trial.Try(statement);
    const Rows wanted = RowsOf(runCheck, check, change.answer);
    // Where the galaxy refuses the change, or it changes nothing, the way
    // cannot be seen: the result decides.
    bool follows = wanted.sorted.empty() || wanted == before;
    if (!follows) {
        // Reads change nothing: from the last one back, the first that gives
        // rows is the one that counts, and the ones before it need not run.
        Rows given;
        const std::vector<std::string> statements = SplitStatements(runs.sql);
        for (auto statement = statements.rbegin(); statement != statements.rend(); ++statement) {
            if (!OnlyReads(*statement)) continue;
            if (!trial.TimeLeft()) break;
            given = RowsOf(runCheck, check, *statement);
            if (!given.sorted.empty()) break;
        }
        follows = given == wanted;
    }
    if (trial.Unfinished()) return trial.UnfinishedVerdict();
    return follows ? Pass(change.pass) : Fail(change.fail);
}

std::string TextThatTookEffect(const std::string& sql, const QueryOutcome& outcome) {
    if (outcome.succeeded) return sql;
    // The statements before the failing one keep their effect; the failing
    // one and those after it have none.
    if (outcome.failedBegin <= 0) return "";
    return sql.substr(0, std::min(static_cast<size_t>(outcome.failedBegin), sql.size()));
}

LastRun RecordRun(sqlite3* db, const std::string& sql, const QueryOutcome& outcome,
                  LastRun before) {
    LastRun run = RecordRun(db, sql, outcome);
    std::vector<std::string> texts = std::move(before.texts);
    texts.insert(texts.end(), run.texts.begin(), run.texts.end());
    size_t bytes = 0;
    for (const std::string& text : texts) bytes += text.size();
    size_t dropped = 0;
    while (texts.size() - dropped > 1 &&
           (texts.size() - dropped > kKeptRuns || bytes > kKeptBytes)) {
        bytes -= texts[dropped++].size();
    }
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(dropped));
    run.texts = std::move(texts);
    return run;
}
