#include "workbench/schema_reader.h"

#include <sqlite3.h>

#include <functional>
#include <utility>

#include "query/run_watch.h"
#include "query/translated.h"

namespace {

// A prepared statement that finalises itself.
class Statement {
  public:
    // The message is copied at once, since the connection's next call may replace it. A failed
    // prepare leaves a null statement, which Bind skips, Rows answers with false and the
    // destructor can finalise harmlessly.
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
            m_error = sqlite3_errmsg(db);
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_statement != nullptr; }
    const std::string& Error() const { return m_error; }

    // Parameters count from 1. SQLITE_TRANSIENT has SQLite copy the text, so the argument need not
    // outlive the call. Returning the statement lets Bind and Rows be chained on one line.
    Statement& Bind(int index, const std::string& text) {
        if (m_statement) {
            sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        return *this;
    }

    // Calls `row` for each row; false when the statement failed on the way.
    bool Rows(const std::function<void(sqlite3_stmt*)>& row) {
        // `m_error` already holds the reason from the constructor.
        if (!m_statement) return false;
        int code;
        while ((code = sqlite3_step(m_statement)) == SQLITE_ROW) row(m_statement);
        if (code != SQLITE_DONE) {
            m_error = sqlite3_errmsg(sqlite3_db_handle(m_statement));
            return false;
        }
        return true;
    }

  private:
    sqlite3_stmt* m_statement = nullptr;
    std::string m_error;
};

// An SQL NULL becomes an empty string, so callers that must tell the two apart check the column's
// type first. The length is asked for after the text, so that it counts the bytes of the UTF-8
// form.
std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Doubles each quote inside the name, as SQL asks: a"b becomes "a""b". Used where a name stands in
// the SQL itself and cannot be bound as a parameter.
std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

void Append(std::string& constraints, const std::string& word) {
    if (!constraints.empty()) constraints += ' ';
    constraints += word;
}

// Columns of a table or view, with what the pragmas tell of their
// constraints. Arguments are bound, so no name needs quoting.
bool ReadColumns(sqlite3* db, SchemaObject& object) {
    // Names of the columns that are UNIQUE on their own, gathered before the columns are read so
    // that each can be matched by name.
    std::vector<std::string> unique;
    if (object.kind == SchemaKind::Table) {
        // Single-column UNIQUE constraints; a composite one constrains no
        // column alone.
        std::vector<std::string> indexes;
        Statement list(db,
                       "SELECT name FROM pragma_index_list(?1, ?2) WHERE \"unique\" "
                       "AND origin = 'u'");
        list.Bind(1, object.name).Bind(2, object.database).Rows([&](sqlite3_stmt* s) {
            indexes.push_back(Text(s, 0));
        });
        for (const std::string& index : indexes) {
            std::vector<std::string> names;
            Statement info(db, "SELECT name FROM pragma_index_info(?1, ?2)");
            info.Bind(1, index).Bind(2, object.database).Rows([&](sqlite3_stmt* s) {
                names.push_back(Text(s, 0));
            });
            if (names.size() == 1) unique.push_back(names[0]);
        }
    }
    // Pairs of a column's name and the text of what it references. A foreign key over two columns
    // gives two rows here, so each of them gets its own REFERENCES.
    std::vector<std::pair<std::string, std::string>> references;
    if (object.kind == SchemaKind::Table) {
        Statement keys(db,
                       "SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?1, ?2)");
        keys.Bind(1, object.name).Bind(2, object.database).Rows([&](sqlite3_stmt* s) {
            std::string target = Text(s, 1);
            // The target column is NULL when the constraint names only the table: REFERENCES stars
            // gives "stars", REFERENCES stars(id) gives "stars(id)".
            if (sqlite3_column_type(s, 2) != SQLITE_NULL) target += "(" + Text(s, 2) + ")";
            references.emplace_back(Text(s, 0), target);
        });
    }
    Statement columns(db,
                      "SELECT name, type, \"notnull\", dflt_value, pk, hidden "
                      "FROM pragma_table_xinfo(?1, ?2)");
    const bool read =
        columns.Bind(1, object.name).Bind(2, object.database).Rows([&](sqlite3_stmt* s) {
            SchemaColumn column;
            column.name = Text(s, 0);
            column.type = Text(s, 1);
            // `pk` is the column's place in the primary key, counted from 1, or 0 outside it. With
            // PRIMARY KEY (a, b) the values are 1 and 2, so both columns are marked.
            if (sqlite3_column_int(s, 4) > 0) Append(column.constraints, "PRIMARY KEY");
            if (sqlite3_column_int(s, 2) != 0) Append(column.constraints, "NOT NULL");
            for (const std::string& name : unique) {
                if (name == column.name) Append(column.constraints, "UNIQUE");
            }
            // The default comes as its SQL text, so a string keeps its quotes: DEFAULT 'x' is
            // shown just so. NULL means that no default was declared.
            if (sqlite3_column_type(s, 3) != SQLITE_NULL) {
                Append(column.constraints, "DEFAULT " + Text(s, 3));
            }
            for (const auto& reference : references) {
                if (reference.first == column.name) {
                    Append(column.constraints, "REFERENCES " + reference.second);
                }
            }
            // 2 and 3 are generated columns; 1 is a virtual table's hidden one.
            const int hidden = sqlite3_column_int(s, 5);
            if (hidden == 2 || hidden == 3) Append(column.constraints, "GENERATED");
            if (object.kind == SchemaKind::View || hidden != 1) object.columns.push_back(column);
        });
    if (!read) object.problem = columns.Error();
    if (read && object.kind == SchemaKind::View) {
        // The engine may answer from the columns it noted when the view last
        // worked (a TEMP view on a table since dropped); only compiling its
        // SELECT tells.
        const Statement use(db,
                            "SELECT * FROM " + Quoted(object.database) + "." + Quoted(object.name));
        // The statement is only compiled, never stepped, so no row of the view is read. On failure
        // the columns gathered above are dropped, and the view shows its problem instead of a
        // stale list.
        if (!use.Ok()) {
            object.columns.clear();
            object.problem = use.Error();
        }
    }
    // The caller need not look at this result, because the reason for a failure stays in
    // `object.problem`.
    return read && object.problem.empty();
}

void ReadIndexColumns(sqlite3* db, SchemaObject& object) {
    // `seqno` is the column's place in the index; the order matters because ObjectLabel prints the
    // columns as they are stored here.
    Statement info(db, "SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno");
    info.Bind(1, object.name).Bind(2, object.database).Rows([&](sqlite3_stmt* s) {
        SchemaColumn column;
        // An expression has no column name.
        column.name = sqlite3_column_type(s, 0) == SQLITE_NULL ? "(expression)" : Text(s, 0);
        object.columns.push_back(column);
    });
}

// "table" is what falls through to the last line; ReadSchema's query lets no other type than these
// four reach this function.
SchemaKind KindOf(const std::string& type) {
    if (type == "view") return SchemaKind::View;
    if (type == "index") return SchemaKind::Index;
    if (type == "trigger") return SchemaKind::Trigger;
    return SchemaKind::Table;
}

// Counts the rows of each table, each up to the bound, all within the budget.
void CountRows(sqlite3* db, Schema& schema, const SchemaLimits& limits) {
    // One watch is made outside the loop and lives through it, so the tables share a single budget
    // of steps and time instead of each getting a fresh one.
    RunLimits budget;
    budget.maxSteps = limits.maxCountSteps;
    budget.maxMilliseconds = limits.maxCountMilliseconds;
    const RunWatch watch(db, budget);
    for (SchemaObject& object : schema.objects) {
        if (object.kind != SchemaKind::Table) continue;
        // The inner LIMIT makes the engine step row by row, so the bound and
        // the budget hold; a bare count(*) walks the whole table in one step.
        const std::string sql = "SELECT count(*) FROM (SELECT 1 FROM " + Quoted(object.database) +
                                "." + Quoted(object.name) + " LIMIT " +
                                std::to_string(limits.rowsPerTable + 1) + ")";
        Statement count(db, sql);
        // Stays -1 unless a row arrives, so a count that produced nothing is not mistaken for an
        // empty table.
        long long rows = -1;
        if (!count.Rows([&](sqlite3_stmt* s) { rows = sqlite3_column_int64(s, 0); }) || rows < 0) {
            object.rows = RowCount{RowCount::State::NotCounted, 0};
        } else if (rows > limits.rowsPerTable) {
            // The query looks at one row more than the bound to tell a full count from a cut one.
            // With a bound of 1000, a table of 1000 rows gives 1000 and is counted, while one of
            // 5000 gives 1001 and is reported as more than 1000.
            object.rows = RowCount{RowCount::State::Many, limits.rowsPerTable};
        } else {
            object.rows = RowCount{RowCount::State::Counted, rows};
        }
    }
}

}  // namespace

bool SchemaColumn::operator==(const SchemaColumn& other) const {
    return name == other.name && type == other.type && constraints == other.constraints;
}

bool RowCount::operator==(const RowCount& other) const {
    return state == other.state && rows == other.rows;
}

bool SchemaObject::operator==(const SchemaObject& other) const {
    return kind == other.kind && database == other.database && name == other.name &&
           table == other.table && columns == other.columns && rows == other.rows &&
           problem == other.problem;
}

// The objects are compared in order and with their row counts, so two readings differ as soon as
// one table's count does.
bool Schema::operator==(const Schema& other) const {
    return objects == other.objects && error == other.error;
}

// Needs an open connection and gives an error for a null one. The names are all collected before
// any columns are read, so the loops that fill in details hold references into a vector that no
// longer grows.
Schema ReadSchema(sqlite3* db, const SchemaLimits& limits) {
    Schema schema;
    if (!db) {
        schema.error = Tr("no database is open");
        return schema;
    }
    std::vector<std::string> databases;
    Statement list(db, "SELECT name FROM pragma_database_list ORDER BY seq");
    // Without the list of databases there is nothing to go on with, so this failure ends the
    // reading.
    if (!list.Rows([&](sqlite3_stmt* s) { databases.push_back(Text(s, 0)); })) {
        schema.error = list.Error();
        return schema;
    }
    for (const std::string& database : databases) {
        // The schema table's own name differs for temp; sqlite_master is
        // understood for every database.
        Statement objects(db, "SELECT type, name, tbl_name FROM " + Quoted(database) +
                                  ".sqlite_master WHERE type IN "
                                  "('table', 'view', 'index', 'trigger') "
                                  "ORDER BY name COLLATE NOCASE, name");
        const bool read = objects.Rows([&](sqlite3_stmt* s) {
            SchemaObject object;
            object.kind = KindOf(Text(s, 0));
            object.database = database;
            object.name = Text(s, 1);
            // For an index or a trigger this is the table or view it belongs to, which ObjectLabel
            // shows after "on"; for a table or view it is its own name.
            object.table = Text(s, 2);
            schema.objects.push_back(std::move(object));
        });
        // Only the first error is kept, and the remaining databases are still read.
        if (!read && schema.error.empty()) schema.error = objects.Error();
    }
    for (SchemaObject& object : schema.objects) {
        if (object.kind == SchemaKind::Table || object.kind == SchemaKind::View) {
            ReadColumns(db, object);
        } else if (object.kind == SchemaKind::Index) {
            ReadIndexColumns(db, object);
        }
    }
    // Comes last so that a spent budget costs only row counts: names, columns and problems are in
    // place by then.
    CountRows(db, schema, limits);
    return schema;
}

// Quotes a name only where SQL needs it: stars stays as it is, while 2nd, my table and order come
// back in double quotes. An empty name becomes a pair of quotes. A dollar sign may stand inside a
// bare name but not begin it.
std::string SqlName(const std::string& name) {
    bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9') && name[0] != '$';
    for (unsigned char c : name) {
        // The engine takes every byte of a multi-byte UTF-8 letter as part of
        // a word.
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '$' || c >= 0x80;
        if (!word) plain = false;
    }
    // Keywords pass the letter test above but would be parsed as syntax. SQLite's own check is
    // asked, so the answer fits the library in use; it ignores case and takes the length in bytes.
    if (plain && sqlite3_keyword_check(name.data(), static_cast<int>(name.size()))) plain = false;
    return plain ? name : Quoted(name);
}

std::string RowCountText(const RowCount& count) {
    switch (count.state) {
        case RowCount::State::Counted:
            return TrCount("%ld row", "%ld rows", static_cast<long>(count.rows));
        case RowCount::State::Many:
            return TrCount("more than %ld row", "more than %ld rows",
                           static_cast<long>(count.rows));
        case RowCount::State::NotCounted:
            // Leaves the switch for the text after it, which also gives the function a result on
            // every path.
            break;
    }
    return Tr("rows not counted");
}

// Builds the line for one object: its name, then its database unless that is main, then a part
// that depends on the kind. A table in main with 12 rows reads "stars - 12 rows"; one in an
// attached database called old reads "stars (in old) - 12 rows".
std::string ObjectLabel(const SchemaObject& object) {
    std::string label = object.name;
    if (object.IsTemp()) {
        label += " (TEMP)";
    } else if (object.database != "main") {
        label += Said(Tr(" (in %s)"), object.database.c_str());
    }
    switch (object.kind) {
        case SchemaKind::Table:
            label += " - " + RowCountText(object.rows);
            break;
        case SchemaKind::View:
            // A working view gets no suffix, so the problem text alone decides whether it is shown
            // as broken.
            if (!object.problem.empty()) label += Said(Tr(" - broken: %s"), object.problem.c_str());
            break;
        case SchemaKind::Index: {
            std::string columns;
            for (const SchemaColumn& column : object.columns) {
                columns += (columns.empty() ? "" : ", ") + column.name;
            }
            // TRANSLATORS: an index's table and columns, "stars(name, class)".
            label += Said(Tr(" on %s(%s)"), object.table.c_str(), columns.c_str());
            break;
        }
        case SchemaKind::Trigger:
            label += Said(Tr(" on %s"), object.table.c_str());
            break;
    }
    return label;
}

// Joins the parts that are present with single spaces, as in "id INTEGER PRIMARY KEY". A column
// declared without a type, or an index's column, which has only a name here, leaves no stray
// blanks.
std::string ColumnLabel(const SchemaColumn& column) {
    std::string label = column.name;
    if (!column.type.empty()) label += " " + column.type;
    if (!column.constraints.empty()) label += " " + column.constraints;
    return label;
}
