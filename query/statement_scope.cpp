/*
 * Reads a statement into the tables and subqueries it draws on, the stretches of text where they
 * can be seen, and the columns an UPDATE sets. The Reader first cuts the text into tokens and
 * pairs the brackets; Region, Core, FromList and Nested then call one another over ranges of token
 * indices and add to one StatementReading. Brackets already read are flagged, so that Nested does
 * not read them twice. SeenAt turns a place in the text into the sources visible there, while
 * PlacesOfName and Substituted find and replace a name without the Reader.
 */
#include "query/statement_scope.h"

#include <sqlite3.h>

#include <algorithm>

#include "query/sql_text.h"

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// Folds ASCII letters alone, so names that differ in the case of an accented letter count as
// different.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// A digit or $ may stand in a bare name but not begin it: x2 passes, 2x does not.
bool IsWordByte(unsigned char ch, bool first) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' || ch >= 0x80 ||
           (!first && ((ch >= '0' && ch <= '9') || ch == '$'));
}

struct Token {
    SqlToken token;
    std::size_t match = kNone;  // of a "(", its ")"
};

// Good for one Read, which moves the result out. The text is held by reference and the tokens
// point into it, so it must outlive the Reader.
class Reader {
  public:
    explicit Reader(const std::string& text) : m_text(text) {
        const char* p = text.c_str();
        std::vector<std::size_t> open;
        for (SqlToken t = NextSqlToken(p); t.begin != t.end; t = NextSqlToken(p)) {
            m_tokens.push_back({t});
            if (IsSign(m_tokens.size() - 1, '(')) open.push_back(m_tokens.size() - 1);
            // In ( a ( b ) c ) the brackets at tokens 2 and 0 get the matches 4 and 6, the last
            // one opened being closed first. A ")" with nothing open is passed over.
            if (IsSign(m_tokens.size() - 1, ')') && !open.empty()) {
                m_tokens[open.back()].match = m_tokens.size() - 1;
                open.pop_back();
            }
        }
        // A bracket never closed runs to the end.
        for (std::size_t i : open) m_tokens[i].match = m_tokens.size();
        m_handled.assign(m_tokens.size(), false);
    }

    StatementReading Read() {
        Region(0, m_tokens.size(), Context{});
        return std::move(m_reading);
    }

    std::size_t Size() const { return m_tokens.size(); }
    bool IsSign(std::size_t i, char sign) const {
        return i < m_tokens.size() && !m_tokens[i].token.word &&
               m_tokens[i].token.end - m_tokens[i].token.begin == 1 &&
               *m_tokens[i].token.begin == sign;
    }
    // A bare or quoted name (a single-quoted text is a value).
    bool IsName(std::size_t i) const {
        if (i >= m_tokens.size()) return false;
        const char first = *m_tokens[i].token.begin;
        return m_tokens[i].token.word || first == '"' || first == '`' || first == '[';
    }
    std::string NameOf(std::size_t i) const {
        return i < m_tokens.size() ? m_tokens[i].token.Name() : "";
    }
    std::size_t Begin(std::size_t i) const {
        return i < m_tokens.size() ? static_cast<std::size_t>(m_tokens[i].token.begin - Base())
                                   : m_text.size();
    }
    std::size_t End(std::size_t i) const {
        return static_cast<std::size_t>(m_tokens[i].token.end - Base());
    }

  private:
    struct Context {
        std::vector<std::pair<std::string, std::string>> ctes;  // name, its columns query
        std::string with;  // the nearest WITH clause, for subqueries' columns
    };

    const char* Base() const { return m_text.c_str(); }
    bool Is(std::size_t i, const char* keyword) const {
        return i < m_tokens.size() && m_tokens[i].token.Is(keyword);
    }
    bool IsAny(std::size_t i, std::initializer_list<const char*> keywords) const {
        for (const char* k : keywords) {
            if (Is(i, k)) return true;
        }
        return false;
    }
    bool StartsQuery(std::size_t i) const { return IsAny(i, {"select", "with", "values"}); }
    bool IsKeyword(std::size_t i) const {
        const SqlToken& t = m_tokens[i].token;
        return t.word && sqlite3_keyword_check(t.begin, static_cast<int>(t.end - t.begin)) != 0;
    }
    // From a "(" this lands just after its ")", so a loop that advances by Skip stays at one
    // bracket level. A bracket left open has the token count as its match: with 5 tokens, min(5,
    // 4) + 1 gives 5, the end.
    std::size_t Skip(std::size_t i) const {
        return IsSign(i, '(') ? std::min(m_tokens[i].match, m_tokens.size() - 1) + 1 : i + 1;
    }
    std::string Text(std::size_t i, std::size_t j) const {
        if (i >= j || i >= m_tokens.size()) return "";
        return m_text.substr(Begin(i), End(std::min(j, m_tokens.size()) - 1) - Begin(i));
    }
    std::size_t Inner(std::size_t open) const { return std::min(m_tokens[open].match, Size()); }

    // A query: its WITH clause, then selects joined by UNION and the like.
    // `sealed`: a subquery in a FROM, which sees nothing around it.
    void Region(std::size_t i, std::size_t j, Context context, bool sealed = false) {
        const Deeper deeper(m_depth);
        if (m_depth > kDeepest) return;
        std::size_t k = i;
        if (Is(k, "with")) {
            const std::size_t with = k++;
            if (Is(k, "recursive")) ++k;
            while (k < j && IsName(k)) {
                const std::string name = NameOf(k++);
                if (IsSign(k, '(')) k = Skip(k);
                if (Is(k, "as")) ++k;
                if (Is(k, "not")) ++k;
                if (Is(k, "materialized")) ++k;
                if (!IsSign(k, '(')) break;
                m_handled[k] = true;
                // Until its own end, for a recursive one reads itself.
                const std::size_t close = Skip(k);
                Context inner = context;
                // Starts at the WITH itself, so the query is complete alone: for b in WITH a AS
                // (...), b AS (...) it holds both definitions and ends in SELECT * FROM b.
                const std::string query = Text(with, close) + " SELECT * FROM " + WrittenName(name);
                inner.ctes.emplace_back(name, query);
                Region(k + 1, Inner(k), inner);
                // Added after its body was read, for the expressions that follow and the main
                // query; `context` is this call's own copy, so the caller does not see them.
                context.ctes.emplace_back(name, query);
                m_reading.cteNames.push_back(name);
                k = close;
                if (!IsSign(k, ',')) break;
                ++k;
            }
            context.with = Text(with, k);
        }
        std::size_t core = k;
        // Skip passes over brackets, so a UNION in a subquery does not cut here. The selects
        // joined get a scope each: in SELECT x FROM t UNION SELECT y FROM u, t is not seen at y.
        for (std::size_t t = k; t < j; t = Skip(t)) {
            if (IsAny(t, {"union", "intersect", "except"})) {
                Core(core, t, context, sealed);
                core = t + 1;
                if (Is(core, "all")) ++core;
            }
        }
        if (core < j) Core(core, j, context, sealed);
    }

    // In SELECT (SELECT x FROM u) FROM t the first FROM lies in brackets and is skipped.
    std::size_t FromAt(std::size_t i, std::size_t j) const {
        for (std::size_t t = i; t < j; t = Skip(t)) {
            // IS [NOT] DISTINCT FROM compares; it starts no FROM.
            if (Is(t, "from") && !(t >= 2 && Is(t - 1, "distinct") && IsAny(t - 2, {"is", "not"})))
                return t;
        }
        return kNone;
    }

    void Core(std::size_t a, std::size_t b, const Context& context, bool sealed) {
        std::vector<std::size_t> seen;
        std::size_t scopeEnd = b;
        if (IsAny(a, {"select", "values"})) {
            const std::size_t from = FromAt(a, b);
            if (from != kNone) FromList(from + 1, b, context, seen);
        } else if (Is(a, "update")) {
            std::size_t t = a + 1;
            if (Is(t, "or")) t += 2;
            t = Target(t, context, seen);
            if (!seen.empty()) SetTargets(t, b, seen.front());
            const std::size_t from = FromAt(t, b);
            if (from != kNone) FromList(from + 1, b, context, seen);
        } else if (Is(a, "delete")) {
            std::size_t t = a + 1;
            if (Is(t, "from")) ++t;
            Target(t, context, seen);
        } else if (IsAny(a, {"insert", "replace"})) {
            std::size_t t = a + 1;
            if (Is(t, "or")) t += 2;
            if (Is(t, "into")) ++t;
            t = Target(t, context, seen);
            if (IsSign(t, '(')) t = Skip(t);
            // The table written sees only its column list; what fills it
            // is a query of its own.
            scopeEnd = std::min(t, b);
            // In INSERT INTO t SELECT x FROM u the scope of t stops before SELECT, and this Region
            // gives x a scope with u alone.
            if (t < b) Region(t, b, context);
        } else {
            // CREATE VIEW ... AS SELECT, EXPLAIN ...: the query inside.
            for (std::size_t t = a + 1; t < b; t = Skip(t)) {
                // The search starts after `a`, so a Region begun here covers fewer tokens than the
                // one it came from, and the recursion ends. No scope is added for the words in
                // front of the query.
                if (StartsQuery(t) || IsAny(t, {"insert", "replace", "update", "delete"})) {
                    Region(t, b, context);
                    break;
                }
            }
            return;
        }
        // Comes after the FROM list has flagged its brackets, so this picks up the subqueries
        // elsewhere, such as in the column list or WHERE.
        Nested(a, b, context);
        if (scopeEnd > a)
            m_reading.scopes.push_back({Begin(a), End(scopeEnd - 1), std::move(seen), sealed});
    }

    // The columns an UPDATE's SET writes, which only `table` can have:
    // "a = ...", "(a, b) = ...", up to FROM, WHERE or RETURNING.
    void SetTargets(std::size_t t, std::size_t b, std::size_t table) {
        while (t < b && !Is(t, "set")) t = Skip(t);
        // True where an assignment begins: after SET and after each comma at this level. In SET a
        // = max(b, c), d = 1 the names a and d are recorded; b and c are not, as Skip passes over
        // the brackets they stand in.
        bool target = true;
        for (++t; t < b && !IsAny(t, {"from", "where", "returning"}); t = Skip(t)) {
            if (target && IsSign(t, '(')) {
                for (std::size_t k = t + 1; k < Inner(t); ++k) {
                    if (IsName(k)) m_reading.written.push_back({Begin(k), End(k), table});
                }
            } else if (target && IsName(t)) {
                m_reading.written.push_back({Begin(t), End(t), table});
            }
            target = IsSign(t, ',');
        }
    }

    // The subqueries in brackets within [i, j) not read yet.
    void Nested(std::size_t i, std::size_t j, const Context& context) {
        const Deeper deeper(m_depth);
        if (m_depth > kDeepest) return;
        for (std::size_t t = i; t < j; t = Skip(t)) {
            if (!IsSign(t, '(') || m_handled[t]) continue;
            m_handled[t] = true;
            if (StartsQuery(t + 1)) {
                Region(t + 1, Inner(t), context);
            } else {
                // No query directly inside, as in a function's arguments, but one may lie deeper.
                Nested(t + 1, Inner(t), context);
            }
        }
    }

    std::size_t Alias(std::size_t t, StatementSource& source) const {
        if (Is(t, "as")) {
            source.name = NameOf(t + 1);
            source.aliased = true;
            return t + 2;
        }
        // A bare keyword ends the source instead of naming it, or t WHERE would give t the alias
        // WHERE; a quoted "where" is a name.
        if (IsName(t) && !(m_tokens[t].token.word && IsKeyword(t))) {
            source.name = NameOf(t);
            source.aliased = true;
            return t + 1;
        }
        return t;
    }

    // [schema.]name, then a table function's arguments, then an alias.
    std::size_t Named(std::size_t t, const Context& context, StatementSource& source) {
        const std::size_t first = t;
        source.table = NameOf(t);
        if (IsSign(t + 1, '.') && IsName(t + 2)) {
            source.schema = source.table;
            source.table = NameOf(t + 2);
            t += 2;
        }
        ++t;
        source.name = source.table;
        if (IsSign(t, '(')) {
            m_handled[t] = true;
            Nested(t + 1, Inner(t), context);
            t = Skip(t);
            source.columnsQuery = "SELECT * FROM " + Text(first, t);
        } else if (source.schema.empty() && CteQuery(context, source.table)) {
            // A name with a schema does not get here: main.a means the table even beside a common
            // table expression a.
            source.columnsQuery = *CteQuery(context, source.table);
        } else {
            source.columnsQuery = "SELECT * FROM " +
                                  (source.schema.empty() ? "" : WrittenName(source.schema) + ".") +
                                  WrittenName(source.table);
        }
        return Alias(t, source);
    }

    static const std::string* CteQuery(const Context& context, const std::string& name) {
        // From the last one added back, so an inner expression hides an outer one of the same
        // name.
        for (auto it = context.ctes.rbegin(); it != context.ctes.rend(); ++it) {
            if (SameText(it->first, name)) return &it->second;
        }
        return nullptr;
    }

    std::size_t Target(std::size_t t, const Context& context, std::vector<std::size_t>& seen) {
        if (!IsName(t)) return t;
        StatementSource source;
        t = Named(t, context, source);
        Add(std::move(source), seen);
        return t;
    }

    void Add(StatementSource source, std::vector<std::size_t>& seen) {
        // Sources are kept by index, which stays valid as the vector grows; taken before the push,
        // it is the new source's.
        seen.push_back(m_reading.sources.size());
        m_reading.sources.push_back(std::move(source));
    }

    bool EndsFrom(std::size_t t) const {
        return IsAny(t, {"where", "group", "having", "window", "order", "limit", "union",
                         "intersect", "except", "returning"});
    }

    void FromList(std::size_t t, std::size_t b, const Context& context,
                  std::vector<std::size_t>& seen) {
        const Deeper deeper(m_depth);
        if (m_depth > kDeepest) return;
        while (t < b && !EndsFrom(t)) {
            StatementSource source;
            if (IsSign(t, '(')) {
                m_handled[t] = true;
                if (StartsQuery(t + 1)) {
                    Region(t + 1, Inner(t), context, true);
                    // The WITH clause goes in front so that a subquery that reads one of its
                    // expressions is still complete alone: WITH a AS (SELECT 1) SELECT * FROM
                    // (SELECT * FROM a).
                    source.columnsQuery = (context.with.empty() ? "" : context.with + " ") +
                                          "SELECT * FROM (" + Text(t + 1, Inner(t)) + ")";
                    t = Alias(Skip(t), source);
                    Add(std::move(source), seen);
                } else {
                    // Brackets around a join, as in (a JOIN b), hide nothing: its tables go into
                    // the same scope.
                    FromList(t + 1, Inner(t), context, seen);
                    t = Skip(t);
                }
            } else if (IsName(t)) {
                t = Named(t, context, source);
                Add(std::move(source), seen);
            } else {
                break;
            }
            // Past the join's constraint to the next table.
            while (t < b && !EndsFrom(t)) {
                // In a LEFT JOIN b ON a.x = b.x, c the first stop is after JOIN and the second
                // after the comma. Commas in a constraint's brackets, as in USING (x, y), are
                // passed over by Skip.
                const bool next = IsSign(t, ',') || Is(t, "join");
                t = Skip(t);
                if (next) break;
            }
        }
    }

    // Brackets deeper than the engine's parser takes are not read, which
    // bounds the reader's own stack.
    static constexpr int kDeepest = 200;
    struct Deeper {
        explicit Deeper(int& depth) : depth(++depth) {}
        ~Deeper() { --depth; }
        int& depth;
    };

    const std::string& m_text;
    std::vector<Token> m_tokens;
    int m_depth = 0;
    std::vector<bool> m_handled;
    StatementReading m_reading;
};

}  // namespace

std::vector<std::size_t> StatementReading::SeenAt(std::size_t place) const {
    std::vector<const Scope*> around;
    for (const Scope& scope : scopes) {
        if (scope.begin <= place && place < scope.end) around.push_back(&scope);
    }
    // Shortest scope first, so the sources nearest to the place lead the result: inside EXISTS
    // (SELECT 1 FROM u) of a query on t, u comes before t.
    std::stable_sort(around.begin(), around.end(), [](const Scope* a, const Scope* b) {
        return a->end - a->begin < b->end - b->begin;
    });
    std::vector<std::size_t> seen;
    for (const Scope* scope : around) {
        for (std::size_t source : scope->sources) {
            if (std::find(seen.begin(), seen.end(), source) == seen.end()) seen.push_back(source);
        }
        // A subquery in a FROM adds its own sources and then shuts out those of the wider scopes.
        if (scope->sealed) break;
    }
    return seen;
}

StatementReading ReadStatement(const std::string& statement) { return Reader(statement).Read(); }

std::vector<NameAt> PlacesOfName(const std::string& statement, const std::string& dotted,
                                 bool asQualifierToo) {
    std::vector<NameAt> places;
    const char* p = statement.c_str();
    std::vector<SqlToken> tokens;
    for (SqlToken t = NextSqlToken(p); t.begin != t.end; t = NextSqlToken(p)) tokens.push_back(t);
    const auto isDot = [&](std::size_t i) {
        return i < tokens.size() && tokens[i].end - tokens[i].begin == 1 && *tokens[i].begin == '.';
    };
    const auto isName = [&](std::size_t i) {
        if (i >= tokens.size()) return false;
        const char first = *tokens[i].begin;
        return tokens[i].word || first == '"' || first == '`' || first == '[';
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A name after a dot belongs to a chain already tried from its start, so the x in t.x is
        // not a place of x.
        if (!isName(i) || (i > 0 && isDot(i - 1))) continue;
        NameAt at;
        std::string joined;
        for (std::size_t k = i; isName(k) && at.parts.size() < 3; k += 2) {
            at.parts.push_back(tokens[k].Name());
            joined += (joined.empty() ? "" : ".") + at.parts.back();
            const bool whole = !(isDot(k + 1) && isName(k + 2));
            // When t is looked for, t.x matches at its first part, yet more follows, so it counts
            // only with `asQualifierToo`; the place then covers t alone.
            if (SameText(joined, dotted) && (whole || asQualifierToo)) {
                at.begin = static_cast<std::size_t>(tokens[i].begin - statement.c_str());
                at.end = static_cast<std::size_t>(tokens[k].end - statement.c_str());
                places.push_back(at);
                // Goes on after the matched part, so places come in order and do not overlap.
                i = k;
                break;
            }
            if (!isDot(k + 1)) break;
        }
    }
    return places;
}

std::string WrittenName(const std::string& name) {
    // Keywords are quoted too: order becomes "order", 2x becomes "2x", and a"b becomes "a""b" with
    // the inner quote doubled.
    bool bare =
        !name.empty() && sqlite3_keyword_check(name.c_str(), static_cast<int>(name.size())) == 0;
    for (std::size_t i = 0; bare && i < name.size(); ++i)
        bare = IsWordByte(static_cast<unsigned char>(name[i]), i == 0);
    if (bare) return name;
    std::string quoted = "\"";
    for (char ch : name) {
        quoted += ch;
        if (ch == '"') quoted += ch;
    }
    return quoted + "\"";
}

std::string Substituted(const std::string& statement, const std::vector<NameAt>& places,
                        const std::string& text) {
    std::string out;
    std::size_t from = 0;
    for (const NameAt& at : places) {
        // `places` must be in order and apart, as PlacesOfName gives them: the difference is
        // unsigned and would wrap for a place before `from`.
        out.append(statement, from, at.begin - from);
        out += text;
        from = at.end;
    }
    out.append(statement, from, std::string::npos);
    return out;
}
