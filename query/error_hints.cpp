#include "query/error_hints.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "query/damaged_file_hints.h"
#include "query/result_table.h"
#include "query/sql_text.h"

namespace {

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && EditDistance(a, b) == 0;
}

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The first column of each row of `sql`, with `bind` as its parameter when
// given; nothing when the statement fails (a locked or broken file).
std::vector<std::string> Names(sqlite3* db, const char* sql, const std::string* bind = nullptr) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        if (bind) sqlite3_bind_text(statement, 1, bind->c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(statement, 0);
            if (name) names.emplace_back(reinterpret_cast<const char*>(name));
        }
    }
    sqlite3_finalize(statement);
    return names;
}

std::vector<std::string> Tables(sqlite3* db) {
    return Names(db,
                 "SELECT name FROM sqlite_schema WHERE type IN ('table','view') AND name NOT LIKE "
                 "'sqlite!_%' ESCAPE '!' UNION SELECT name FROM sqlite_temp_schema WHERE type IN "
                 "('table','view') ORDER BY 1");
}

std::vector<std::string> Columns(sqlite3* db, const std::string& table) {
    return Names(db, "SELECT name FROM pragma_table_info(?1)", &table);
}

// "a, b and c", escaped; at most `most` names, then how many more.
std::string ListOf(const std::vector<std::string>& names, std::size_t most = 20) {
    std::string out;
    const std::size_t shown = std::min(names.size(), most);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) out += i + 1 == shown && shown == names.size() ? " and " : ", ";
        AppendEscaped(out, names[i].c_str(), false);
    }
    if (shown < names.size()) out += " and " + std::to_string(names.size() - shown) + " more";
    return out;
}

std::string Escaped(const std::string& text) { return EscapeHtml(text.c_str()); }

// The part of `name` after its last "." (a table or schema in front).
std::string LastPart(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The schema's tables that the statement names, in the order it names them.
std::vector<std::string> TablesNamedIn(const std::string& statement,
                                       const std::vector<std::string>& tables) {
    std::vector<std::string> named;
    const char* p = statement.c_str();
    for (SqlToken token = NextSqlToken(p); token.begin != token.end; token = NextSqlToken(p)) {
        const std::string name = token.Name();
        for (const std::string& table : tables) {
            if (SameName(name, table) &&
                std::find(named.begin(), named.end(), table) == named.end())
                named.push_back(table);
        }
    }
    return named;
}

std::string NoSuchTable(sqlite3* db, const std::string& missing) {
    const std::vector<std::string> tables = Tables(db);
    std::string hint = "There is no table or view named " + Escaped(missing) + ". ";
    if (tables.empty()) return hint + "The database holds no tables yet.";
    hint += "The database has " + ListOf(tables) + ".";
    const std::string nearest = NearestName(LastPart(missing), tables);
    if (!nearest.empty()) hint += " Did you mean " + Escaped(nearest) + "?";
    return hint;
}

std::string NoSuchColumn(sqlite3* db, const std::string& statement, const std::string& missing) {
    const std::string column = LastPart(missing);
    const std::vector<std::string> tables = TablesNamedIn(statement, Tables(db));
    std::string hint = "No table of the statement has a column named " + Escaped(missing) + ". ";
    if (tables.empty()) {
        hint +=
            "The statement names no table of this database: the columns a statement can use "
            "are those of the tables after its FROM.";
    } else {
        std::vector<std::string> columns;
        for (const std::string& table : tables) {
            for (const std::string& name : Columns(db, table)) {
                if (std::find(columns.begin(), columns.end(), name) == columns.end())
                    columns.push_back(name);
            }
        }
        std::stable_sort(columns.begin(), columns.end(),
                         [&](const std::string& a, const std::string& b) {
                             return EditDistance(column, a) < EditDistance(column, b);
                         });
        hint += std::string(tables.size() == 1 ? "The columns of " : "The columns of the tables ") +
                ListOf(tables) + ", nearest first: " + ListOf(columns, 30) + ".";
        const std::string nearest = NearestName(column, columns);
        if (!nearest.empty()) hint += " Did you mean " + Escaped(nearest) + "?";
    }
    return hint + " A text value goes in single quotes ('Sol'): a bare word is read as a column.";
}

// "t.a" of "UNIQUE constraint failed: t.a, t.b" as table t and columns a, b.
struct ConstraintColumns {
    std::string table;
    std::vector<std::string> columns;
};

ConstraintColumns ColumnsOfConstraint(const char* list) {
    ConstraintColumns out;
    std::string item;
    const auto take = [&] {
        const std::size_t dot = item.find('.');
        if (dot != std::string::npos) {
            out.table = item.substr(0, dot);
            out.columns.push_back(item.substr(dot + 1));
        }
        item.clear();
    };
    for (const char* p = list; *p; ++p) {
        if (*p == ',') {
            take();
        } else if (*p != ' ') {
            item += *p;
        }
    }
    take();
    return out;
}

std::string Unique(const char* list) {
    const ConstraintColumns c = ColumnsOfConstraint(list);
    if (c.columns.empty())
        return "An index of the table allows each value only once, and the statement writes a "
               "value that a row holds already (or writes it twice).";
    const bool one = c.columns.size() == 1;
    return "Table " + Escaped(c.table) + " allows each " + (one ? "value of " : "combination of ") +
           ListOf(c.columns) +
           " only once, and the statement writes one that a row holds already (or writes it "
           "twice). Give another value, or change the row that is there with UPDATE.";
}

std::string NotNull(const char* list) {
    const ConstraintColumns c = ColumnsOfConstraint(list);
    if (c.columns.empty()) return "A column that must always hold a value would be left NULL.";
    return "Column " + Escaped(c.columns[0]) + " of table " + Escaped(c.table) +
           " must always hold a value, and the statement would leave it NULL: give it a value "
           "(an INSERT that does not name a column without a DEFAULT leaves it NULL).";
}

std::string FunctionHint(sqlite3* db, const std::string& name) {
    std::string hint = "SQLite has no function named " + Escaped(name) +
                       " (with that number of arguments). Common ones are count, sum, avg, min, "
                       "max, round, abs, length, lower, upper, substr and coalesce.";
    const std::string nearest =
        NearestName(name, Names(db, "SELECT DISTINCT name FROM pragma_function_list"));
    if (!nearest.empty() && !SameName(nearest, name))
        hint += " Did you mean " + Escaped(nearest) + "?";
    return hint;
}

}  // namespace

int EditDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    // Rows i-2, i-1 and i of the table of distances between prefixes.
    std::vector<int> before(m + 1), last(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) last[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[m];
}

std::string NearestName(const std::string& name, const std::vector<std::string>& names) {
    std::string nearest;
    int best = 0;
    for (const std::string& candidate : names) {
        const int distance = EditDistance(name, candidate);
        if (nearest.empty() || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    // A slip is a letter or two, or a third of a long name.
    const int near = std::max<int>(2, static_cast<int>(name.size()) / 3);
    return !nearest.empty() && best <= near && best < static_cast<int>(name.size()) ? nearest : "";
}

std::string ErrorHint(sqlite3* db, const std::string& statement, const char* error) {
    if (error == nullptr) return "";
    if (std::string damaged = DamagedFileHint(error); !damaged.empty()) return damaged;
    if (StartsWith(error, "no such table: ")) return NoSuchTable(db, error + 15);
    if (StartsWith(error, "no such column: ")) return NoSuchColumn(db, statement, error + 16);
    if (StartsWith(error, "misuse of aggregate"))
        return "An aggregate such as count(), sum() or max() works on a group of rows, so it "
               "cannot stand where rows are looked at one by one: in WHERE, in GROUP BY or inside "
               "another aggregate. To keep only some groups, write the condition in HAVING, after "
               "GROUP BY.";
    if (std::strstr(error, ": syntax error"))
        return "SQLite could not read the statement from the marked place on. The commonest "
               "causes: a comma missing between two columns or values, or one too many before "
               "FROM or a closing bracket; a misspelled keyword; a keyword such as order or group "
               "used as a name (write it in double quotes); a quote that is not closed.";
    if (std::strcmp(error, "incomplete input") == 0)
        return "The text ends in the middle of a statement: a bracket or a quote is not closed, "
               "or a part is missing (the table after FROM, the values after VALUES).";
    if (StartsWith(error, "unrecognized token: "))
        return "SQLite cannot read the marked text as SQL: a quote that is not closed, or a sign "
               "that SQL does not have. A text value goes in single quotes, with a quote inside "
               "written twice ('it''s').";
    if (StartsWith(error, "UNIQUE constraint failed: ")) return Unique(error + 26);
    if (StartsWith(error, "NOT NULL constraint failed: ")) return NotNull(error + 28);
    if (StartsWith(error, "CHECK constraint failed: "))
        return "A table's rule (its CHECK " + Escaped(error + 25) +
               ") must hold for every row, and a row the statement writes breaks it. The table's "
               "CREATE statement, in sqlite_schema, shows the rule.";
    if (std::strcmp(error, "FOREIGN KEY constraint failed") == 0)
        return "A row would refer to a row of another table that is not there, or a row that "
               "others refer to would go. Foreign keys are checked because PRAGMA foreign_keys "
               "is on.";
    if (std::strstr(error, "- no transaction is active"))
        return "No transaction is open, so there is nothing to commit or roll back: until a "
               "BEGIN, every statement is kept as soon as it has run.";
    if (std::strcmp(error, "cannot start a transaction within a transaction") == 0)
        return "A transaction is open already (a BEGIN ran without its COMMIT or ROLLBACK): end "
               "it with COMMIT or ROLLBACK before the next BEGIN.";
    if (StartsWith(error, "database is locked"))
        return "Another program is using the database file just now (writing to it, or reading "
               "it while this statement writes), so the statement cannot go on. Run the text "
               "again when that program is done.";
    if (std::strcmp(error, "interrupted") == 0)
        return "The statement was stopped before its end. A smaller question ends sooner: a "
               "WHERE or a LIMIT.";
    if (std::strcmp(error, "string or blob too big") == 0)
        return "A value would grow past the largest one this program keeps (" +
               std::to_string(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1)) +
               " bytes): a recursive query that lengthens a text at every step, or printf, "
               "zeroblob or randomblob with a large size, make such values.";
    if (std::strstr(error, " already exists"))
        return "The name is taken: drop the one there first (DROP TABLE, DROP VIEW, DROP INDEX), "
               "choose another name, or write CREATE ... IF NOT EXISTS to keep the one there.";
    if (StartsWith(error, "no such function: ")) return FunctionHint(db, error + 18);
    if (std::strstr(error, " values were supplied") || std::strstr(error, " values for "))
        return "The INSERT gives another number of values than the columns it fills: give one "
               "value for each column, or name the columns it fills, as in INSERT INTO t (a, b) "
               "VALUES (1, 2).";
    if (StartsWith(error, "ambiguous column name: "))
        return "More than one table of the statement has a column " + Escaped(error + 23) +
               ": say which one, as table.column (or alias.column).";
    if (std::strcmp(error, "datatype mismatch") == 0)
        return "A value is not of the type its place needs, for instance a whole number for an "
               "INTEGER PRIMARY KEY column or for LIMIT.";
    if (StartsWith(error, "sub-select returns "))
        return "A subquery that stands for one value (or follows IN) must return one column: "
               "select only that column inside its brackets.";
    if (std::strstr(error, "do not have the same number of result columns"))
        return "The SELECTs joined by UNION, INTERSECT or EXCEPT must each return the same number "
               "of columns.";
    if (std::strcmp(error, "attempt to write a readonly database") == 0)
        return "The database file cannot be written (the file or its folder is read-only), so "
               "only statements that read run.";
    return "";
}
