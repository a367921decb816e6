/*
 * Decides by a short list of harmless first keywords, so that a prepared statement the list does
 * not name counts as one that may change something; the engine's own account of the statement is
 * asked as well.
 */
#include "query/statement_effect.h"

#include <sqlite3.h>

#include <initializer_list>

#include "query/sql_text.h"

namespace {

// Keywords in lower case, as SqlToken::Is takes them.
bool IsAny(const SqlToken& token, std::initializer_list<const char*> keywords) {
    for (const char* keyword : keywords) {
        if (token.Is(keyword)) return true;
    }
    return false;
}

}  // namespace

bool StatementMayChange(sqlite3_stmt* statement) {
    const char* text = sqlite3_sql(statement);
    if (!text) return true;
    const char* p = text;
    SqlToken first = NextSqlToken(p);
    if (sqlite3_stmt_isexplain(statement) > 0) {
        if (!first.Is("explain")) return true;
        SqlToken explained = NextSqlToken(p);
        // EXPLAIN QUERY PLAN has two more words before the statement explained, so the token after
        // them is the one judged.
        if (explained.Is("query")) {
            if (!NextSqlToken(p).Is("plan")) return true;
            explained = NextSqlToken(p);
        }
        return !IsAny(explained,
                      {"select", "values", "with", "insert", "update", "delete", "replace"});
    }
    if (!sqlite3_stmt_readonly(statement)) return true;
    return !IsAny(first, {"select", "values", "with"});
}

bool UnpreparedStatementMayChange(const char* text) {
    const char* p = text;
    const SqlToken first = NextSqlToken(p);
    return first.Is("pragma") || first.Is("explain");
}
