/*
 * Cuts SQL text into tokens in one forward scan, and uses that scan to walk from statement to
 * statement and to say in words what a statement did. NextSqlToken moves the caller's pointer past
 * one token; StatementEnd, the Tokens reader and StatementDid go through it, so quotes and
 * comments are treated alike. Tokens point into the text, which must end in a NUL and outlive
 * them. A statement is known by a few keywords, and a form not known here gets a general phrase
 * instead of an error.
 */
#include "query/sql_text.h"

#include <sqlite3.h>

#include <cstring>

#include "query/translated.h"

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

bool IsWordByte(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '_' || byte == '$' || byte >= 0x80;
}

const char* SkipBlanksAndComments(const char* p) {
    for (;;) {
        while (IsBlank(*p)) ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p != '\0' && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            p += 2;
            while (*p != '\0' && !(p[0] == '*' && p[1] == '/')) ++p;
            // A comment that is not closed has ended at the NUL, and two more bytes would leave
            // the text.
            if (*p != '\0') p += 2;
        } else {
            return p;
        }
    }
}

// Past the quoted part that starts at `p` and closes with `close`, a doubled
// `close` standing for itself (except in [brackets]).
const char* SkipQuoted(const char* p, char close) {
    const bool doubles = close != ']';
    for (++p; *p != '\0'; ++p) {
        if (*p != close) continue;
        // In 'it''s' the inner quote is followed by another, so both are passed and the scan ends
        // at the last one. Reading p[1] stays within the text, since *p is not the NUL.
        if (doubles && p[1] == close) {
            ++p;
            continue;
        }
        return p + 1;
    }
    return p;
}

char ToLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& ch : out) ch = ToLower(ch);
    return out;
}

// The statement's tokens, read one by one.
class Tokens {
  public:
    explicit Tokens(const char* text) : m_p(text) {}
    SqlToken Next() { return NextSqlToken(m_p); }
    // Takes the next token if it is `keyword`.
    bool Take(const char* keyword) {
        // Next moves on even when the word differs, so the place is restored; callers can try
        // optional words one after the other.
        const char* before = m_p;
        if (Next().Is(keyword)) return true;
        m_p = before;
        return false;
    }
    // A name, schema-qualified or not: the last part.
    std::string TakeName() {
        std::string name = Next().Name();
        const char* before = m_p;
        // For main.t the dot is found and t replaces main; otherwise the token read in looking is
        // given back.
        const SqlToken dot = Next();
        if (dot.end - dot.begin == 1 && *dot.begin == '.') {
            name = Next().Name();
        } else {
            m_p = before;
        }
        return name;
    }

  private:
    const char* m_p;
};

std::string CreatedOrDropped(Tokens& tokens, bool create) {
    tokens.Take("temp") || tokens.Take("temporary");
    tokens.Take("unique");
    tokens.Take("virtual");
    const SqlToken kind = tokens.Next();
    // Whole lines per kind: languages differ in the words' order and forms.
    static constexpr const char* kKinds[] = {"table", "view", "index", "trigger"};
    // Rows follow the order of kKinds; the columns are created, created conditionally, dropped,
    // dropped conditionally, which the index below counts on. DROP VIEW IF EXISTS v takes row 1
    // and column 2 + 1 = 3.
    static constexpr const char* kLines[][4] = {
        {TrMark("table %s created"), TrMark("table %s created, unless it existed"),
         TrMark("table %s dropped"), TrMark("table %s dropped, if it existed")},
        {TrMark("view %s created"), TrMark("view %s created, unless it existed"),
         TrMark("view %s dropped"), TrMark("view %s dropped, if it existed")},
        {TrMark("index %s created"), TrMark("index %s created, unless it existed"),
         TrMark("index %s dropped"), TrMark("index %s dropped, if it existed")},
        {TrMark("trigger %s created"), TrMark("trigger %s created, unless it existed"),
         TrMark("trigger %s dropped"), TrMark("trigger %s dropped, if it existed")}};
    int which = -1;
    for (int k = 0; k < 4; ++k) {
        if (kind.Is(kKinds[k])) which = k;
    }
    if (which < 0) return create ? Tr("created") : Tr("dropped");
    bool conditional = false;
    if (tokens.Take("if")) {
        conditional = true;
        if (create) tokens.Take("not");
        tokens.Take("exists");
    }
    const std::string name = tokens.TakeName();
    return Said(Tr(kLines[which][(create ? 0 : 2) + (conditional ? 1 : 0)]), name.c_str());
}

std::string Altered(Tokens& tokens) {
    if (!tokens.Take("table")) return Tr("done");
    const std::string table = tokens.TakeName();
    if (tokens.Take("rename")) {
        // TO has to be tried before a column name is read, or RENAME TO b would take TO as the
        // column.
        if (tokens.Take("to"))
            return Said(Tr("table %s renamed to %s"), table.c_str(), tokens.TakeName().c_str());
        tokens.Take("column");
        const std::string column = tokens.Next().Name();
        tokens.Take("to");
        return Said(Tr("column %s of table %s renamed to %s"), column.c_str(), table.c_str(),
                    tokens.Next().Name().c_str());
    }
    if (tokens.Take("add")) {
        tokens.Take("column");
        return Said(Tr("column %s added to table %s"), tokens.Next().Name().c_str(), table.c_str());
    }
    if (tokens.Take("drop")) {
        tokens.Take("column");
        return Said(Tr("column %s dropped from table %s"), tokens.Next().Name().c_str(),
                    table.c_str());
    }
    return Said(Tr("table %s altered"), table.c_str());
}

// The verb of a statement that begins with WITH: the first keyword after
// its common table expressions, which sit in brackets.
SqlToken VerbAfterWith(const char* statement) {
    const char* p = statement;
    // Verbs inside brackets belong to the table expressions. In WITH a AS (SELECT 1) DELETE FROM t
    // the SELECT is met at depth 1 and passed over, and DELETE at depth 0 is returned. If none is
    // found, the empty token returned matches no keyword.
    int depth = 0;
    for (SqlToken token = NextSqlToken(p); token.begin != token.end; token = NextSqlToken(p)) {
        if (token.end - token.begin == 1 && *token.begin == '(') ++depth;
        if (token.end - token.begin == 1 && *token.begin == ')') --depth;
        if (depth != 0) continue;
        for (const char* verb : {"select", "values", "insert", "replace", "update", "delete"}) {
            if (token.Is(verb)) return token;
        }
    }
    return {};
}

}  // namespace

// `keyword` must be in lower case, for only the token's letters are folded. A quoted name has
// `word` unset and so does not pass for a keyword.
bool SqlToken::Is(const char* keyword) const {
    if (!word) return false;
    const std::size_t length = std::strlen(keyword);
    if (static_cast<std::size_t>(end - begin) != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (ToLower(begin[i]) != keyword[i]) return false;
    }
    return true;
}

std::string SqlToken::Name() const {
    if (begin == end) return "";
    const char open = *begin;
    if (open != '"' && open != '`' && open != '[' && open != '\'') return std::string(begin, end);
    const char close = open == '[' ? ']' : open;
    std::string name;
    const char* last = end - 1;
    // A quote left open has no closing byte to drop, so everything after the opening one is kept.
    // The test against `begin` covers a lone quote, which would otherwise count as its own closing
    // one.
    if (last == begin || *last != close) last = end;
    for (const char* p = begin + 1; p < last; ++p) {
        name += *p;
        if (*p == close && close != ']' && p + 1 < last && p[1] == close) ++p;
    }
    return name;
}

SqlToken NextSqlToken(const char*& p) {
    p = SkipBlanksAndComments(p);
    SqlToken token;
    token.begin = p;
    switch (*p) {
        case '\0':
            break;
        case '\'':
        case '"':
        case '`':
            p = SkipQuoted(p, *p);
            break;
        case '[':
            p = SkipQuoted(p, ']');
            break;
        default:
            if (IsWordByte(*p)) {
                token.word = true;
                while (IsWordByte(*p)) ++p;
            } else {
                // Any other byte is a token by itself, so <= comes out as two; the tests for a
                // single sign rely on this.
                ++p;
            }
    }
    token.end = p;
    return token;
}

const char* SkipToStatement(const char* p) {
    for (;;) {
        p = SkipBlanksAndComments(p);
        if (*p != ';') return p;
        ++p;
    }
}

const char* StatementEnd(const char* p) {
    const char* cursor = p;
    SqlToken token = NextSqlToken(cursor);
    bool trigger = false;
    if (token.Is("create")) {
        const char* probe = cursor;
        SqlToken next = NextSqlToken(probe);
        if (next.Is("temp") || next.Is("temporary")) next = NextSqlToken(probe);
        trigger = next.Is("trigger");
    }
    for (; token.begin != token.end; token = NextSqlToken(cursor)) {
        // A ";" inside quotes or a comment does not come out as a token of its own, so it cannot
        // end the statement.
        if (token.end - token.begin != 1 || *token.begin != ';') continue;
        // Only a trigger holds statements of its own; the engine's own test
        // tells its last ";" from the inner ones.
        if (!trigger || sqlite3_complete(std::string(p, token.end).c_str())) return token.end;
    }
    // Without a closing ";" this is the NUL: the empty token begins there, after trailing blanks
    // and comments.
    return token.begin;
}

int CountStatements(const char* text) {
    int count = 0;
    for (const char* p = SkipToStatement(text); *p != '\0'; p = SkipToStatement(StatementEnd(p)))
        ++count;
    return count;
}

std::string StatementDid(const char* statement, bool returnsRows, int rows, int changes) {
    Tokens tokens(statement);
    SqlToken verb = tokens.Next();
    // `tokens` still stands just after WITH here. The verbs this can return are answered below
    // without reading further from it.
    if (verb.Is("with")) verb = VerbAfterWith(statement);
    // Writes come before the test for rows, so an INSERT with RETURNING reports rows inserted, not
    // rows returned.
    if (verb.Is("insert") || verb.Is("replace"))
        return TrCount("%ld row inserted", "%ld rows inserted", changes);
    if (verb.Is("update")) return TrCount("%ld row changed", "%ld rows changed", changes);
    if (verb.Is("delete")) return TrCount("%ld row deleted", "%ld rows deleted", changes);
    if (returnsRows) return TrCount("%ld row", "%ld rows", rows);
    if (verb.Is("create")) return CreatedOrDropped(tokens, true);
    if (verb.Is("drop")) return CreatedOrDropped(tokens, false);
    if (verb.Is("alter")) return Altered(tokens);
    if (verb.Is("begin")) return Tr("transaction started");
    if (verb.Is("commit") || verb.Is("end")) return Tr("transaction committed");
    if (verb.Is("rollback")) {
        tokens.Take("transaction");
        if (tokens.Take("to")) {
            tokens.Take("savepoint");
            return Said(Tr("rolled back to savepoint %s"), tokens.Next().Name().c_str());
        }
        return Tr("transaction rolled back");
    }
    if (verb.Is("savepoint")) return Said(Tr("savepoint %s started"), tokens.Next().Name().c_str());
    if (verb.Is("release")) {
        tokens.Take("savepoint");
        return Said(Tr("savepoint %s released"), tokens.Next().Name().c_str());
    }
    if (verb.Is("pragma")) {
        const std::string name = Lower(tokens.TakeName());
        const SqlToken sign = tokens.Next();
        const bool sets = sign.end - sign.begin == 1 && (*sign.begin == '=' || *sign.begin == '(');
        return Said(sets ? Tr("pragma %s set") : Tr("pragma %s done"), name.c_str());
    }
    if (verb.Is("attach")) return Tr("database attached");
    if (verb.Is("detach")) return Tr("database detached");
    if (verb.Is("vacuum")) return Tr("database vacuumed");
    if (verb.Is("analyze")) return Tr("statistics gathered");
    if (verb.Is("reindex")) return Tr("indexes rebuilt");
    return Tr("done");
}
