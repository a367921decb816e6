/*
 * Reads the names a connection knows and offers completions for the SQL being typed. ReadWords
 * collects the tables and views of each open database with their columns, and can take over
 * columns from an earlier result instead of asking the engine again. CompleteAt works from that
 * result and the text, without a connection. It cuts the statement around the caret into tokens,
 * from which it resolves aliases, finds the tables mentioned and judges the clause, then returns
 * the matching words in ranked groups.
 */
#include "workbench/sql_words.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace {

// Bytes from 0x80 up count as name bytes, so a UTF-8 name stays in one piece. The parameter is
// unsigned because a plain char may be negative there and would fail that test.
bool IsNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c >= 0x80;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The editor's list and the engine compare names in ASCII case only.
std::string UpperBytes(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return upper;
}

bool SameName(const std::string& a, const std::string& b) { return UpperBytes(a) == UpperBytes(b); }

// Asks the linked engine, which ignores case, so the answer fits the keywords it was built with.
bool IsKeyword(const std::string& word) {
    return sqlite3_keyword_check(word.data(), static_cast<int>(word.size())) != 0;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length: sqlite3_column_bytes then counts the bytes of that
    // same UTF-8 form.
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

std::vector<std::string> SchemaNames(sqlite3* db) {
    std::vector<std::string> names;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) != SQLITE_OK)
        return names;
    while (sqlite3_step(list) == SQLITE_ROW) names.push_back(ColumnText(list, 1));
    sqlite3_finalize(list);
    // The engine looks in temp first, so a TEMP table named like a main one
    // is the one a statement means.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Databases main, temp and notes come out as temp, main, notes. The comparison treats main
        // and notes as equal, so the stable sort is what keeps them in the engine's order.
        // FindTable takes the first match and so depends on this order.
        return a == "temp" && b != "temp";
    });
    return names;
}

// Appends to `tables` and leaves `columns` empty for ReadWords to fill. The %w in the format
// doubles any double quote inside the database name.
void ReadTablesOf(sqlite3* db, const std::string& schema, std::vector<SchemaTable>& tables) {
    char* sql = sqlite3_mprintf(
        "SELECT type, name, sql FROM \"%w\".sqlite_master WHERE type IN ('table','view') "
        "ORDER BY name",
        schema.c_str());
    sqlite3_stmt* list = nullptr;
    const int prepared = sqlite3_prepare_v2(db, sql, -1, &list, nullptr);
    sqlite3_free(sql);
    // A database whose list cannot be prepared adds nothing, and the caller goes on with the next
    // one.
    if (prepared != SQLITE_OK) return;
    while (sqlite3_step(list) == SQLITE_ROW) {
        SchemaTable table;
        table.view = ColumnText(list, 0) == "view";
        table.name = ColumnText(list, 1);
        table.database = schema;
        // The stored CREATE text is kept because a later read compares it to decide whether the
        // columns can be reused.
        table.definition = ColumnText(list, 2);
        tables.push_back(std::move(table));
    }
    sqlite3_finalize(list);
}

// One prepared statement serves every table. When a step fails, as for a view whose SELECT no
// longer works, the loop just ends and the table keeps the columns read so far, usually none.
void ReadColumns(sqlite3_stmt* columns, const std::string& schema, SchemaTable& table) {
    // The reset has to come before the binds: the engine refuses to bind to a statement that was
    // stepped and not reset.
    sqlite3_reset(columns);
    sqlite3_bind_text(columns, 1, table.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(columns, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(columns) == SQLITE_ROW) table.columns.push_back(ColumnText(columns, 0));
}

// ---------------------------------------------------------------------------
// Reading the statement around the caret.
// ---------------------------------------------------------------------------

struct Token {
    // Name covers every bare run of name bytes, so keywords and plain numbers are Names too. Other
    // holds one punctuation character, or a single quote that stands for a whole string.
    enum Kind { Name, QuotedName, Other, End } kind;
    std::string text;  // a name without its quotes; else the one character
};

// The tokens of `text` from `from` to `to`, strings and comments skipped.
std::vector<Token> Tokens(const std::string& text, std::size_t from, std::size_t to) {
    std::vector<Token> tokens;
    std::size_t i = from;
    while (i < to) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '-' && i + 1 < to && text[i + 1] == '-') {
            while (i < to && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < to && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            // A comment still open at `to` swallows the rest. `close + 2` can land one past `to`,
            // which ends the loop just the same.
            i = close == std::string::npos || close >= to ? to : close + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char closer = c == '[' ? ']' : static_cast<char>(c);
            std::string inside;
            ++i;
            while (i < to) {
                if (text[i] == closer) {
                    // A doubled closer stands for one character of the name: `"a""b"` reads as
                    // a"b. Brackets have no such escape, so the first ] closes the name.
                    if (closer != ']' && i + 1 < to && text[i + 1] == closer) {
                        inside += closer;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                inside += text[i++];
            }
            if (c != '\'')
                tokens.push_back({Token::QuotedName, inside});
            else
                tokens.push_back({Token::Other, "'"});
        } else if (IsNameByte(c)) {
            const std::size_t start = i;
            while (i < to && IsNameByte(static_cast<unsigned char>(text[i]))) ++i;
            tokens.push_back({Token::Name, text.substr(start, i - start)});
        } else {
            tokens.push_back({Token::Other, std::string(1, static_cast<char>(c))});
            ++i;
        }
    }
    return tokens;
}

// The first match wins, so a temp table hides one of the same name in main. The pointer leads into
// `schema.tables` and holds only while that vector is unchanged.
const SchemaTable* FindTable(const SchemaWords& schema, const std::string& name) {
    for (const SchemaTable& table : schema.tables)
        if (SameName(table.name, name)) return &table;
    return nullptr;
}

// How far either side of the caret the statement is looked for: a text of
// megabytes is not read whole for every typed dot.
constexpr std::size_t kStatementReach = 64 * 1024;

// The tokens of the statement around `caret`: from the semicolon before it
// to the one after it, within kStatementReach either side. `beforeCount`
// is how many of them come before the caret.
std::vector<Token> StatementAround(const std::string& text, std::size_t caret,
                                   std::size_t& beforeCount) {
    const std::size_t from = caret > kStatementReach ? caret - kStatementReach : 0;
    const std::size_t to = std::min(text.size(), caret + kStatementReach);
    // The two sides are tokenized apart, so a word split by the caret gives two tokens and
    // `beforeCount` falls exactly on the caret.
    std::vector<Token> before = Tokens(text, from, caret);
    const auto lastEnd = std::find_if(before.rbegin(), before.rend(), [](const Token& t) {
        return t.kind == Token::Other && t.text == ";";
    });
    // The base of the reverse iterator is the token just after the last semicolon. When there is
    // none it is the first token, and everything before the caret is kept.
    std::vector<Token> statement(lastEnd.base(), before.end());
    beforeCount = statement.size();
    for (const Token& token : Tokens(text, caret, to)) {
        if (token.kind == Token::Other && token.text == ";") break;
        statement.push_back(token);
    }
    return statement;
}

// The table an alias of the statement around `caret` stands for.
const SchemaTable* FindAlias(const SchemaWords& schema, const std::string& text, std::size_t caret,
                             const std::string& alias) {
    std::size_t beforeCount = 0;
    // Tokens on both sides are searched, since an alias is often used before it is declared: in
    // `SELECT u. FROM users u` the caret stands ahead of `users u`.
    const std::vector<Token> statement = StatementAround(text, caret, beforeCount);
    const auto isName = [](const Token& t) {
        return t.kind == Token::Name || t.kind == Token::QuotedName;
    };
    for (std::size_t i = 0; i + 1 < statement.size(); ++i) {
        if (!isName(statement[i])) continue;
        // A name before a dot is a qualifier: in `main.users u` the loop passes over main and
        // finds the table at users.
        if (statement[i + 1].kind == Token::Other && statement[i + 1].text == ".") continue;
        const SchemaTable* table = FindTable(schema, statement[i].text);
        if (!table) continue;
        std::size_t next = i + 1;
        if (statement[next].kind == Token::Name && SameName(statement[next].text, "AS")) ++next;
        // `FROM users AS` with nothing behind it ends here, and so does `users, orders`, where a
        // comma follows the table.
        if (next >= statement.size() || !isName(statement[next])) continue;
        const Token& name = statement[next];
        // In `FROM users WHERE` the word after the table is a keyword and no alias. A quoted
        // "where" is a name and may be one.
        if (name.kind == Token::Name && IsKeyword(name.text)) continue;
        if (SameName(name.text, alias)) return table;
    }
    return nullptr;
}

// The name written just before the dot at `dot`: a bare name or a quoted one.
std::string QualifierBefore(const std::string& text, std::size_t dot) {
    if (dot == 0) return std::string();
    std::size_t end = dot;
    const char quote = text[end - 1];
    if (quote == '"' || quote == '`' || quote == ']') {
        const char opener = quote == ']' ? '[' : quote;
        std::size_t start = end - 1;
        while (start > 0) {
            --start;
            if (text[start] != opener) continue;
            // A doubled quote is part of the name.
            if (opener != '[' && start > 0 && text[start - 1] == opener) {
                // Steps onto the first quote of the pair, so the next round continues left of
                // both. For `"a""b"` the search passes the middle pair and stops at the quote
                // before a.
                --start;
                continue;
            }
            const std::vector<Token> tokens = Tokens(text, start, end);
            // Tokens strips the quotes and undoubles inner ones. Anything but a single token means
            // the stretch is not one quoted name, and the empty result makes CompleteAt offer
            // nothing.
            return tokens.size() == 1 ? tokens[0].text : std::string();
        }
        return std::string();
    }
    std::size_t start = end;
    while (start > 0 && IsNameByte(static_cast<unsigned char>(text[start - 1]))) --start;
    // Empty when no name byte touches the dot, as after a closing parenthesis or a blank.
    return text.substr(start, end - start);
}

// What a name at the caret most likely is, from the clause it is in.
enum class Place { Anything, Table, Column };

Place PlaceOf(const std::vector<Token>& statement, std::size_t beforeCount) {
    // The word being typed is not its own clause.
    std::size_t i = beforeCount;
    // Walking backward lets the nearest clause keyword decide: after `UPDATE users SET ` the walk
    // meets SET before UPDATE and answers Column.
    while (i > 0) {
        const Token& token = statement[--i];
        // A quoted name is skipped even if it spells a keyword, such as a column called "from".
        if (token.kind != Token::Name) continue;
        const std::string word = UpperBytes(token.text);
        for (const char* keyword : {"FROM", "JOIN", "INTO", "UPDATE", "TABLE"})
            if (word == keyword) return Place::Table;
        for (const char* keyword : {"SELECT", "WHERE", "ON", "SET", "BY", "HAVING"})
            if (word == keyword) return Place::Column;
    }
    return Place::Anything;
}

// An empty prefix matches every word, which is how a caret after a blank gets the full list.
bool StartsWithNoCase(const std::string& word, const std::string& prefix) {
    if (word.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Upper(word[i]) != Upper(prefix[i])) return false;
    return true;
}

// The list's separators are control characters; a name holding one is left out.
bool Listable(const std::string& word) {
    // The cast in the test matters: where char is signed, the bytes of a UTF-8 name are negative
    // and would count as control characters.
    return !word.empty() && std::none_of(word.begin(), word.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20;
    });
}

}  // namespace

const std::vector<std::string>& SqlKeywords() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> keywords = [] {
        std::vector<std::string> words;
        const int count = sqlite3_keyword_count();
        for (int i = 0; i < count; ++i) {
            const char* name = nullptr;
            int length = 0;
            // The engine hands out the keyword without a terminating zero, so the string is built
            // from pointer and length.
            if (sqlite3_keyword_name(i, &name, &length) == SQLITE_OK)
                words.push_back(UpperBytes(std::string(name, static_cast<std::size_t>(length))));
        }
        return words;
    }();
    return keywords;
}

namespace {

// The tables of `before` whose columns their CREATE statement alone decides,
// by database and name.
using KnownColumns = std::unordered_map<std::string, SchemaTable*>;

// The zero byte keeps the parts apart: database a with table bc and database ab with table c get
// different keys. It is added as a char, since as a string literal it would add nothing.
std::string Key(const std::string& database, const std::string& name) {
    return database + '\0' + name;
}

// The map points into `before`, which must outlive it and keep its vector unchanged. The parameter
// is not const because ReadWords moves the columns out through these pointers.
KnownColumns ColumnsDecidedByDefinition(SchemaWords& before) {
    KnownColumns known;
    known.reserve(before.tables.size());
    for (SchemaTable& table : before.tables) {
        // A virtual table's module declares its columns; a view's come from
        // the tables it reads.
        if (table.view || table.definition.empty() ||
            SameName(table.definition.substr(0, 14), "CREATE VIRTUAL"))
            continue;
        // The entry ReadWords adds for sqlite_master has no definition, so it never gets here and
        // its columns are read anew each time.
        known.emplace(Key(table.database, table.name), &table);
    }
    return known;
}

SchemaWords ReadWords(sqlite3* db, const KnownColumns& known) {
    SchemaWords words;
    if (!db) return words;
    sqlite3_stmt* columns = nullptr;
    // If this cannot be prepared `columns` stays null, and tables are still listed but without
    // columns, unless those are taken over from `known`.
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1, ?2)", -1, &columns, nullptr);
    for (const std::string& schema : SchemaNames(db)) {
        // Marks where the tables of this database begin, since ReadTablesOf appends to the shared
        // vector.
        const std::size_t first = words.tables.size();
        ReadTablesOf(db, schema, words.tables);
        for (std::size_t i = first; i < words.tables.size(); ++i) {
            SchemaTable& table = words.tables[i];
            const auto same = known.empty() ? known.end() : known.find(Key(schema, table.name));
            if (same != known.end() && !table.view &&
                same->second->definition == table.definition) {
                // Equal CREATE text means equal columns, so the query is saved. ALTER TABLE
                // rewrites the stored text, so a table that gained a column fails the comparison
                // and is read again.
                table.columns = std::move(same->second->columns);
            } else if (columns) {
                ReadColumns(columns, schema, table);
            }
        }
    }
    // The engine's own list does not contain itself, so it is added by hand to make its columns
    // completable.
    SchemaTable master;
    master.name = "sqlite_master";
    if (columns) ReadColumns(columns, "main", master);
    words.tables.push_back(std::move(master));
    sqlite3_finalize(columns);
    return words;
}

}  // namespace

SchemaWords ReadSchemaWords(sqlite3* db) { return ReadWords(db, KnownColumns()); }

SchemaWords ReadSchemaWords(sqlite3* db, SchemaWords before) {
    // `before` is this call's own object, so stripping its columns leaves a caller who passed a
    // copy untouched, and the map's pointers stay good until ReadWords returns.
    return ReadWords(db, ColumnsDecidedByDefinition(before));
}

std::string QuotedName(const std::string& name) {
    // Keywords and names starting with a digit or $ need quotes: `order` becomes `"order"` and
    // `2024` becomes `"2024"`, while `total_2` stays bare. An empty name gives a pair of quotes.
    const bool bare =
        !name.empty() && !(name[0] >= '0' && name[0] <= '9') && name[0] != '$' &&
        std::all_of(name.begin(), name.end(),
                    [](char c) { return IsNameByte(static_cast<unsigned char>(c)); }) &&
        !IsKeyword(name);
    if (bare) return name;
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Works in bytes throughout: finds where the word at the caret starts, fills the candidate groups,
// then filters them by the typed prefix. A caret past the end of the text counts as the end.
Completion CompleteAt(const SchemaWords& schema, const std::string& text, std::size_t caret) {
    Completion completion;
    caret = std::min(caret, text.size());
    std::size_t start = caret;
    while (start > 0 && IsNameByte(static_cast<unsigned char>(text[start - 1]))) --start;

    // Candidates in groups: those the place most likely takes first, each
    // group in the order of the editor's list.
    std::vector<std::vector<std::string>> groups(3);
    if (start > 0 && text[start - 1] == '.') {
        const std::string qualifier = QualifierBefore(text, start - 1);
        if (qualifier.empty()) return completion;
        // The alias goes first because it hides a table of the same name: in `FROM orders users`,
        // `users.` means the columns of orders.
        const SchemaTable* table = FindAlias(schema, text, caret, qualifier);
        if (!table) table = FindTable(schema, qualifier);
        // An unknown qualifier, a database name included, gets an empty completion rather than
        // unrelated words.
        if (!table) return completion;
        for (const std::string& column : table->columns) groups[0].push_back(QuotedName(column));
    } else {
        // A name begun with its opening quote.
        const std::size_t wordStart = start > 0 && text[start - 1] == '"' ? start - 1 : start;
        std::size_t beforeCount = 0;
        const std::vector<Token> statement = StatementAround(text, wordStart, beforeCount);
        const Place place = PlaceOf(statement, beforeCount);
        // The prefix now includes the opening quote, so it matches the names that QuotedName puts
        // in quotes.
        start = wordStart;
        // The statement's tables, looked up by name once each: a statement
        // may be long and the schema large.
        std::map<std::string, const SchemaTable*> byName;
        for (const SchemaTable& table : schema.tables)
            byName.emplace(UpperBytes(table.name), &table);
        // Keeps a table mentioned several times from adding its columns more than once.
        std::set<const SchemaTable*> seen;
        std::vector<const SchemaTable*> named;
        for (const Token& token : statement) {
            if (token.kind == Token::Other) continue;
            const auto found = byName.find(UpperBytes(token.text));
            if (found != byName.end() && seen.insert(found->second).second)
                named.push_back(found->second);
        }
        // In a table place, tables lead and the rest shares the last group. In a column place, the
        // columns of the statement's tables lead, all other columns follow, and tables join the
        // keywords. With no clause known, everything falls into the last group and forms one
        // sorted list.
        std::vector<std::string>& tables = groups[place == Place::Table ? 0 : 2];
        std::vector<std::string>& columns = groups[place == Place::Column ? 1 : 2];
        for (const SchemaTable* table : named)
            for (const std::string& column : table->columns)
                groups[place == Place::Column ? 0 : 2].push_back(QuotedName(column));
        for (const SchemaTable& table : schema.tables) tables.push_back(QuotedName(table.name));
        for (const SchemaTable& table : schema.tables)
            for (const std::string& column : table.columns) columns.push_back(QuotedName(column));
        for (const std::string& keyword : SqlKeywords()) groups[2].push_back(keyword);
    }
    const std::string prefix = text.substr(start, caret - start);
    completion.prefixLength = prefix.size();
    std::set<std::string> offered;
    // For `SELECT na FROM users` with the caret after na, `name` of users comes first, then
    // `nation` of another table, then the keyword NATURAL.
    for (const std::vector<std::string>& group : groups) {
        // Sorts the group without regard to case and merges names that differ only in case,
        // keeping the first spelling. `offered` does the same across groups, so a word appears
        // just in its best one.
        std::map<std::string, std::string> byUpper;
        for (const std::string& word : group) {
            if (Listable(word) && StartsWithNoCase(word, prefix) &&
                !offered.count(UpperBytes(word)))
                byUpper.emplace(UpperBytes(word), word);
        }
        for (const auto& entry : byUpper) {
            offered.insert(entry.first);
            completion.words.push_back(entry.second);
        }
    }
    return completion;
}
