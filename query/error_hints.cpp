/*
 * Turns an engine error into an HTML hint that tells the learner what went wrong and what to write
 * instead. ErrorHint tries the message against known wordings in order and returns at the first
 * match. For a missing table or column, ReadMissingName works out the details and one of the
 * builders here words them; constraint and function errors are read from the message itself.
 * EditDistance, with NearNames and NearestName on top of it, finds names that differ by a small
 * slip. Names are escaped on their way into a hint, and an empty string means that there is none.
 */
#include "query/error_hints.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "query/damaged_file_hints.h"
#include "query/missing_name.h"
#include "query/result_table.h"
#include "query/statement_scope.h"
#include "query/translated.h"

namespace {

// Folds A to Z only, whatever the locale: the bytes of a UTF-8 letter pass unchanged, just as
// SQLite ignores case in names for ASCII letters alone.
char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// A distance of 0 already implies equal lengths; comparing the sizes first spares the table of
// distances when they differ.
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
    // When preparing fails, the statement stays null: the loop is skipped, and finalizing a null
    // statement does nothing, so both outcomes share one way out.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        if (bind) sqlite3_bind_text(statement, 1, bind->c_str(), -1, SQLITE_TRANSIENT);
        // An error part way ends the loop just as the last row does, and the names read until then
        // are returned.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // A NULL in the column comes back as a null pointer, from which no string can be made.
            // The engine's text lasts only until the next step, so it is copied at once.
            const unsigned char* name = sqlite3_column_text(statement, 0);
            if (name) names.emplace_back(reinterpret_cast<const char*>(name));
        }
    }
    sqlite3_finalize(statement);
    return names;
}

// "a, b and c", escaped; at most `most` names, then how many more.
std::string ListOf(const std::vector<std::string>& names, std::size_t most = 20) {
    std::string out;
    const std::size_t shown = std::min(names.size(), most);
    for (std::size_t i = 0; i < shown; ++i) {
        // The word "and" stands before the last name only when no name is left out. Three names
        // give "a, b and c"; 25 names with a limit of 20 are joined by commas alone and end in "
        // and 5 more".
        if (i > 0) out += i + 1 == shown && shown == names.size() ? Tr(" and ") : ", ";
        AppendEscaped(out, names[i].c_str(), false);
    }
    if (shown < names.size()) out += Said(Tr(" and %zu more"), names.size() - shown);
    return out;
}

// Callers hand the result's c_str() straight to Said. The temporary string lives until that whole
// expression ends; a pointer kept any longer would dangle.
std::string Escaped(const std::string& text) { return EscapeHtml(text.c_str()); }

// The sentence begins with a space so that it can be appended to any hint, and is empty when there
// is no name to offer.
std::string Offer(const MissingName& name) {
    return name.offered.empty() ? "" : Said(Tr(" Did you mean %s?"), Escaped(name.offered).c_str());
}

// What a table of the statement is called there: "stars", "s (for stars)".
std::string Called(const std::string& name, const std::string& table) {
    // An empty table stands for a subquery, which may have a name or not. The text returned here
    // is not escaped: callers pass it through ListOf or Escaped, and escaping it here too would do
    // so twice.
    if (table.empty())
        return name.empty() ? Tr("a subquery") : Said(Tr("%s (a subquery)"), name.c_str());
    return name.empty() || name == table ? table
                                         : Said(Tr("%s (for %s)"), name.c_str(), table.c_str());
}

// Gives tables by their own names, not their aliases, and each once: stars joined to itself as a
// and b is listed as "stars". A subquery has no table name, so Called describes it. The lists
// seenNames and seenTables run in parallel, one index for both.
std::vector<std::string> TablesSeen(const MissingName& name) {
    std::vector<std::string> tables;
    for (std::size_t i = 0; i < name.seenTables.size(); ++i) {
        const std::string& table = name.seenTables[i];
        const std::string shown = table.empty() ? Called(name.seenNames[i], table) : table;
        if (std::find(tables.begin(), tables.end(), shown) == tables.end()) tables.push_back(shown);
    }
    return tables;
}

// "Its columns, nearest first: a, b and c."; "Its nearest columns: a and
// b." when not all of them were tried; "Their ..." for more than one table.
std::string ColumnList(const MissingName& name, bool their) {
    // With no columns to show, the whole sentence is dropped rather than ending in an empty list.
    if (name.columns.empty()) return "";
    const char* pattern = their ? (name.unlisted > 0 ? Tr(" Their nearest columns: %s.")
                                                     : Tr(" Their columns, nearest first: %s."))
                                : (name.unlisted > 0 ? Tr(" Its nearest columns: %s.")
                                                     : Tr(" Its columns, nearest first: %s."));
    // The list's own length is passed as the limit, so ListOf cuts nothing: any shortening was
    // done before, and unlisted tells of it through the choice of pattern.
    return Said(pattern, ListOf(name.columns, name.columns.size()).c_str());
}

// Names the missing table, then the tables that exist, then the nearest name. The first sentence
// ends in a space because one of two sentences without a leading space follows it.
std::string NoSuchTable(const MissingName& name) {
    const std::string missing = Escaped(name.missing);
    std::string hint = Said(Tr("There is no table or view named %s. "), missing.c_str());
    if (name.tables.empty()) {
        hint += Tr("The database holds no tables yet.");
    } else {
        hint += Said(Tr("The database has %s."), ListOf(name.tables).c_str());
    }
    // The learner did not write the name, so offering a similar one would be no help; the hint
    // points to the view or trigger instead.
    if (!name.inText)
        return hint + Said(Tr(" The statement does not name %s itself: a view or trigger that it "
                              "uses does."),
                           missing.c_str());
    return hint + Offer(name);
}

// Gives one sentence for each TEMP table in hiddenByTemp, and nothing when there are none. The
// numbered places in the pattern let one argument appear twice and let a translation reorder them.
// WrittenName gives the name as it is to be typed after "main.".
std::string Hidden(const MissingName& name) {
    std::string hint;
    for (const std::string& table : name.hiddenByTemp) {
        const std::string t = Escaped(table);
        hint += Said(Tr(" Here %1$s is a TEMP table, which hides the database's own %1$s; that "
                        "one has a column named %2$s: write main.%3$s to read it."),
                     t.c_str(), Escaped(name.column).c_str(), Escaped(WrittenName(table)).c_str());
    }
    return hint;
}

// Builds the hint for a column written without a table in front. The sentences are added in a
// fixed order: what is missing, the columns that can be used, the offer, other tables that have
// the column, hidden tables, and last the advice on quotes, since 'Sol' without its quotes ends up
// here too.
std::string BareColumn(const MissingName& name) {
    const std::string column = Escaped(name.column);
    std::string hint =
        Said(name.wholeStatement
                 ? Tr("No table of the statement has a column named %s.")
                 : Tr("No table that this part of the statement reads has a column named %s."),
             column.c_str());
    const std::vector<std::string> tables = TablesSeen(name);
    if (tables.empty()) {
        // With no table to look in there are no columns to list and no offer is made. readsTables
        // tells a statement without any table from one where only this part reads none.
        hint += !name.readsTables
                    ? Tr(" The statement names no table of this database: the columns a "
                         "statement can use are those of the tables after its FROM.")
                    : Tr(" This part of the statement reads no table: the columns it can "
                         "use are those of the tables after its FROM.");
    } else {
        const bool one = tables.size() == 1;
        if (!name.columns.empty()) {
            // The pattern depends on two things: one table or several, and whether some columns
            // were left unlisted. The four texts are whole sentences, so that a translation need
            // not piece them together.
            const char* pattern =
                name.unlisted > 0 ? (one ? Tr(" The nearest columns of %s: %s.")
                                         : Tr(" The nearest columns of the tables %s: %s."))
                                  : (one ? Tr(" The columns of %s, nearest first: %s.")
                                         : Tr(" The columns of the tables %s, nearest first: %s."));
            hint += Said(pattern, ListOf(tables).c_str(),
                         ListOf(name.columns, name.columns.size()).c_str());
        }
        hint += Offer(name);
    }
    // One table and no more gets the singular sentence. A single listed table with moreElsewhere
    // set falls to the plural below, as in "planets, and more, have a column".
    if (name.elsewhere.size() == 1 && !name.moreElsewhere)
        hint += Said(Tr(" %s has a column named %s: JOIN it to use that column."),
                     ListOf(name.elsewhere).c_str(), column.c_str());
    if (name.elsewhere.size() > 1 || name.moreElsewhere)
        hint += Said(name.moreElsewhere
                         ? Tr(" %s, and more, have a column named %s: JOIN one of them to use it.")
                         : Tr(" %s have a column named %s: JOIN one of them to use it."),
                     ListOf(name.elsewhere).c_str(), column.c_str());
    return hint + Hidden(name) +
           Tr(" A text value goes in single quotes ('Sol'): a bare word is read as a column.");
}

std::string NoSuchColumn(const MissingName& name) {
    using Kind = MissingName::Kind;
    const std::string qualifier = Escaped(name.qualifier);
    const std::string column = Escaped(name.column);
    // This comes before the kinds are told apart: they describe the learner's own FROM, which is
    // no help when the name stands inside a view or trigger.
    if (!name.inText)
        return Said(Tr("The statement does not name %s itself: a view or trigger that it uses "
                       "does, and the column is not there."),
                    Escaped(name.missing).c_str());
    switch (name.kind) {
        case Kind::kColumn:
            return BareColumn(name);
        case Kind::kColumnOfTable: {
            // Starts as the name the learner wrote and is replaced when the FROM has that name.
            // For "s.nam" with stars AS s it becomes "s (for stars)", so the hint says which table
            // the alias means.
            std::string table = name.qualifier;
            for (std::size_t i = 0; i < name.seenNames.size(); ++i) {
                if (EditDistance(name.seenNames[i], name.qualifier) == 0 &&
                    name.seenNames[i].size() == name.qualifier.size())
                    table = Called(name.seenNames[i], name.seenTables[i]);
            }
            // The wording "Table %s" is kept for a plain table name. A changed text, such as "s
            // (for stars)", or the same name in another case, takes the pattern without that word.
            return (table == name.qualifier ? Said(Tr("Table %s has no column named %s."),
                                                   qualifier.c_str(), column.c_str())
                                            : Said(Tr("%s has no column named %s."),
                                                   Escaped(table).c_str(), column.c_str())) +
                   ColumnList(name, false) + Offer(name) + Hidden(name);
        }
        case Kind::kTableNotRead: {
            const std::vector<std::string> tables = TablesSeen(name);
            // The qualifier is an alias given in another part of the statement, out of sight here.
            // Advice to join it would mislead, so this is answered before the general case.
            if (!name.aliasElsewhereFor.empty()) {
                const std::string other = Escaped(name.aliasElsewhereFor);
                if (tables.empty())
                    return Said(Tr("%s is the name another part of the statement gives %s, and "
                                   "this part cannot see it."),
                                qualifier.c_str(), other.c_str());
                return Said(Tr("%s is the name another part of the statement gives %s, and this "
                               "part cannot see it: name a column of %s."),
                            qualifier.c_str(), other.c_str(), ListOf(tables).c_str()) +
                       ColumnList(name, tables.size() != 1) + Offer(name);
            }
            // Without tables in this part there are no columns to name instead, so joining is the
            // only advice.
            if (tables.empty())
                return Said(name.wholeStatement
                                ? Tr("%s is not in this statement's FROM: join it to use its "
                                     "columns.")
                                : Tr("%s is not in the FROM of this part of the statement: join "
                                     "it to use its columns."),
                            qualifier.c_str());
            return Said(name.wholeStatement
                            ? Tr("%s is not in this statement's FROM: join it, or name a column "
                                 "of %s.")
                            : Tr("%s is not in the FROM of this part of the statement: join it, "
                                 "or name a column of %s."),
                        qualifier.c_str(), ListOf(tables).c_str()) +
                   ColumnList(name, tables.size() != 1) + Offer(name);
        }
        // Once FROM gives a table an alias, SQL no longer accepts the table's own name as a
        // qualifier: after FROM stars AS s, stars.name fails and s.name works.
        case Kind::kTableRenamed:
            return Said(Tr("The statement's FROM calls %s %s, and a table given a name there "
                           "goes by that name only."),
                        qualifier.c_str(), Escaped(name.renamedAs).c_str()) +
                   ColumnList(name, false) + Offer(name);
        case Kind::kNotATableName: {
            std::vector<std::string> called;
            for (std::size_t i = 0; i < name.seenNames.size(); ++i) {
                // A subquery without a name cannot stand before a column, so it is left out of the
                // names to choose from.
                if (!name.seenNames[i].empty())
                    called.push_back(Called(name.seenNames[i], name.seenTables[i]));
            }
            if (called.empty())
                return Said(Tr("%s is not a name the statement gave to a table: it reads no table "
                               "there."),
                            qualifier.c_str());
            return Said(Tr("%s is not a name the statement gave to a table. Its tables and their "
                           "names there: %s."),
                        qualifier.c_str(), ListOf(called).c_str()) +
                   Offer(name);
        }
        // ErrorHint answers kTable and kWrittenColumn before it calls this function, so they need
        // no case here.
        default:
            return "";
    }
}

// For a column that a statement writes to: the table is known by its own name, so there is no
// alias to explain and no other table to suggest.
std::string InsertedColumn(const MissingName& name) {
    return Said(Tr("Table %s has no column named %s."), Escaped(name.qualifier).c_str(),
                Escaped(name.column).c_str()) +
           ColumnList(name, false) + Offer(name);
}

// "t.a" of "UNIQUE constraint failed: t.a, t.b" as table t and columns a, b.
struct ConstraintColumns {
    // One table is enough, since a constraint covers columns of a single table.
    std::string table;
    std::vector<std::string> columns;
};

// Parts the list at its commas and each item at its first dot. "t.a, t.b" gives table t with
// columns a and b. An item without a dot adds nothing, so the columns stay empty when the message
// names an index instead, and callers must check for that.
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
    // The last item has no comma after it, so it is taken here.
    take();
    return out;
}

// Tells one column from several, since a key over a and b forbids only the repeated pair, not a
// repeated a. When the message names no columns, the general text about an index is used.
std::string Unique(const char* list) {
    const ConstraintColumns c = ColumnsOfConstraint(list);
    if (c.columns.empty())
        return Tr(
            "An index of the table allows each value only once, and the statement writes a "
            "value that a row holds already (or writes it twice).");
    return Said(c.columns.size() == 1
                    ? Tr("Table %s allows each value of %s only once, and the statement writes "
                         "one that a row holds already (or writes it twice). Give another value, "
                         "or change the row that is there with UPDATE.")
                    : Tr("Table %s allows each combination of %s only once, and the statement "
                         "writes one that a row holds already (or writes it twice). Give another "
                         "value, or change the row that is there with UPDATE."),
                Escaped(c.table).c_str(), ListOf(c.columns).c_str());
}

std::string NotNull(const char* list) {
    const ConstraintColumns c = ColumnsOfConstraint(list);
    if (c.columns.empty()) return Tr("A column that must always hold a value would be left NULL.");
    // Reading the first column is allowed only because the empty case has returned above; this
    // error names a single column.
    return Said(Tr("Column %s of table %s must always hold a value, and the statement would leave "
                   "it NULL: give it a value (an INSERT that does not name a column without a "
                   "DEFAULT leaves it NULL)."),
                Escaped(c.columns[0]).c_str(), Escaped(c.table).c_str());
}

std::string FunctionHint(sqlite3* db, const std::string& name) {
    std::string hint = Said(Tr("SQLite has no function named %s (with that number of arguments). "
                               "Common ones are count, sum, avg, min, max, round, abs, length, "
                               "lower, upper, substr and coalesce."),
                            Escaped(name).c_str());
    // A function has a row in the list for each number of arguments it takes, hence DISTINCT. If
    // the list cannot be read, Names gives nothing, no name is near, and the hint goes without an
    // offer.
    const std::string nearest =
        NearestName(name, Names(db, "SELECT DISTINCT name FROM pragma_function_list"));
    // A name equal but for its case is the one the learner wrote already, so offering it would say
    // nothing new.
    if (!nearest.empty() && !SameName(nearest, name))
        hint += Said(Tr(" Did you mean %s?"), Escaped(nearest).c_str());
    return hint;
}

}  // namespace

// Counts the fewest edits that turn a into b: a byte added, dropped or replaced, or two neighbours
// swapped, each costing 1. "form" and "from" are 1 apart, not 2. Case is ignored for ASCII
// letters, and the time grows with the product of the lengths.
int EditDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    // Rows i-2, i-1 and i of the table of distances between prefixes.
    std::vector<int> before(m + 1), last(m + 1), row(m + 1);
    // From an empty prefix, j bytes must be added to reach the first j of b. If a is empty the
    // loop below does not run, and the answer is b's length.
    for (std::size_t j = 0; j <= m; ++j) last[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            // A swap of neighbours builds on the prefixes two shorter in both names, hence the row
            // before last. At i = 1 that row does not exist yet, which the first condition guards.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // Two swaps turn the rows round without copying: last moves to before, the new row becomes
        // last, and the oldest is left to be overwritten. In the other order the new row would end
        // up in before.
        std::swap(before, last);
        std::swap(last, row);
    }
    // The finished row was swapped into last, so the answer is read there and not from row.
    return last[m];
}

std::vector<std::string> NearNames(const std::string& name, const std::vector<std::string>& names) {
    // A slip is a letter or two, or a third of a long name.
    const int most = std::max<int>(2, static_cast<int>(name.size()) / 3);
    std::vector<std::pair<int, std::string>> near;
    // The larger size comes first in the subtraction, since unsigned sizes would wrap round below
    // zero.
    for (const std::string& candidate : names) {
        // No fewer edits than the difference in length.
        const std::size_t apart = candidate.size() > name.size() ? candidate.size() - name.size()
                                                                 : name.size() - candidate.size();
        if (apart > static_cast<std::size_t>(most)) continue;
        const int distance = EditDistance(name, candidate);
        // A distance as great as the name's own length would mean that nothing of it need be left:
        // for "ab", a candidate 2 edits away is refused though the limit is 2. An empty name
        // therefore has no near names.
        if (distance <= most && distance < static_cast<int>(name.size()))
            near.emplace_back(distance, candidate);
    }
    // The sort is stable, so candidates equally far away keep the order in which the caller gave
    // them.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& n : near) out.push_back(std::move(n.second));
    return out;
}

std::string NearestName(const std::string& name, const std::vector<std::string>& names) {
    const std::vector<std::string> near = NearNames(name, names);
    return near.empty() ? "" : near.front();
}

// The order of the tests matters, since the first match wins. Messages with a fixed text are
// compared whole, those that end in a name by their beginning, and those with a name before the
// telling words by a search inside them. The numbers added to error are the lengths of the
// prefixes just matched.
std::string ErrorHint(sqlite3* db, const std::string& statement, const char* error) {
    if (error == nullptr) return "";
    if (std::string damaged = DamagedFileHint(error); !damaged.empty()) return damaged;
    if (IsMissingName(error)) {
        const MissingName name = ReadMissingName(db, statement, error);
        // These two kinds have builders of their own; the rest go to NoSuchColumn, which relies on
        // their being taken out here.
        if (name.kind == MissingName::Kind::kTable) return NoSuchTable(name);
        if (name.kind == MissingName::Kind::kWrittenColumn) return InsertedColumn(name);
        return NoSuchColumn(name);
    }
    if (StartsWith(error, "misuse of aggregate"))
        return Tr(
            "An aggregate such as count(), sum() or max() works on a group of rows, so it "
            "cannot stand where rows are looked at one by one: in WHERE, in GROUP BY or inside "
            "another aggregate. To keep only some groups, write the condition in HAVING, after "
            "GROUP BY.");
    if (std::strstr(error, ": syntax error"))
        return Tr(
            "SQLite could not read the statement from the marked place on. The commonest "
            "causes: a comma missing between two columns or values, or one too many before "
            "FROM or a closing bracket; a misspelled keyword; a keyword such as order or group "
            "used as a name (write it in double quotes); a quote that is not closed.");
    if (std::strcmp(error, "incomplete input") == 0)
        return Tr(
            "The text ends in the middle of a statement: a bracket or a quote is not closed, "
            "or a part is missing (the table after FROM, the values after VALUES).");
    if (StartsWith(error, "unrecognized token: "))
        return Tr(
            "SQLite cannot read the marked text as SQL: a quote that is not closed, or a sign "
            "that SQL does not have. A text value goes in single quotes, with a quote inside "
            "written twice ('it''s').");
    if (StartsWith(error, "UNIQUE constraint failed: ")) return Unique(error + 26);
    if (StartsWith(error, "NOT NULL constraint failed: ")) return NotNull(error + 28);
    // The rest of the message is the rule's name or its expression, which comes from the table's
    // own SQL, so it is escaped: a sign such as < in it would otherwise be read as HTML.
    if (StartsWith(error, "CHECK constraint failed: "))
        return Said(Tr("A table's rule (its CHECK %s) must hold for every row, and a row the "
                       "statement writes breaks it. The table's CREATE statement, in "
                       "sqlite_schema, shows the rule."),
                    Escaped(error + 25).c_str());
    if (std::strcmp(error, "FOREIGN KEY constraint failed") == 0)
        return Tr(
            "A row would refer to a row of another table that is not there, or a row that "
            "others refer to would go. Foreign keys are checked because PRAGMA foreign_keys "
            "is on.");
    if (std::strstr(error, "- no transaction is active"))
        return Tr(
            "No transaction is open, so there is nothing to commit or roll back: until a "
            "BEGIN, every statement is kept as soon as it has run.");
    if (std::strcmp(error, "cannot start a transaction within a transaction") == 0)
        return Tr(
            "A transaction is open already (a BEGIN ran without its COMMIT or ROLLBACK): end "
            "it with COMMIT or ROLLBACK before the next BEGIN.");
    if (StartsWith(error, "database is locked"))
        return Tr(
            "Another program is using the database file just now (writing to it, or reading "
            "it while this statement writes), so the statement cannot go on. Run the text "
            "again when that program is done.");
    // The engine ends a statement with this message after sqlite3_interrupt, which
    // BackgroundRun::Stop calls.
    if (std::strcmp(error, "interrupted") == 0)
        return Tr(
            "The statement was stopped before its end. A smaller question ends sooner: a "
            "WHERE or a LIMIT.");
    // A limit of -1 changes nothing and returns the current value, so the hint gives the size in
    // force on this connection.
    if (std::strcmp(error, "string or blob too big") == 0)
        return Said(Tr("A value would grow past the largest one this program keeps (%d bytes): "
                       "a recursive query that lengthens a text at every step, or printf, "
                       "zeroblob or randomblob with a large size, make such values."),
                    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1));
    if (std::strstr(error, " already exists"))
        return Tr(
            "The name is taken: drop the one there first (DROP TABLE, DROP VIEW, DROP INDEX), "
            "choose another name, or write CREATE ... IF NOT EXISTS to keep the one there.");
    if (StartsWith(error, "no such function: ")) return FunctionHint(db, error + 18);
    // The engine words this in two ways: "table t has 2 columns but 3 values were supplied" when
    // the INSERT names no columns, and "3 values for 2 columns" when it does.
    if (std::strstr(error, " values were supplied") || std::strstr(error, " values for "))
        return Tr(
            "The INSERT gives another number of values than the columns it fills: give one "
            "value for each column, or name the columns it fills, as in INSERT INTO t (a, b) "
            "VALUES (1, 2).");
    if (StartsWith(error, "ambiguous column name: "))
        return Said(Tr("More than one table of the statement has a column %s: say which one, as "
                       "table.column (or alias.column)."),
                    Escaped(error + 23).c_str());
    if (std::strcmp(error, "datatype mismatch") == 0)
        return Tr(
            "A value is not of the type its place needs, for instance a whole number for an "
            "INTEGER PRIMARY KEY column or for LIMIT.");
    if (StartsWith(error, "sub-select returns "))
        return Tr(
            "A subquery that stands for one value (or follows IN) must return one column: "
            "select only that column inside its brackets.");
    if (std::strstr(error, "do not have the same number of result columns"))
        return Tr(
            "The SELECTs joined by UNION, INTERSECT or EXCEPT must each return the same number "
            "of columns.");
    if (std::strcmp(error, "attempt to write a readonly database") == 0)
        return Tr(
            "The database file cannot be written (the file or its folder is read-only), so "
            "only statements that read run.");
    // An error that no test knows gets no hint, rather than a guess.
    return "";
}
