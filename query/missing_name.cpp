#include "query/missing_name.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "query/error_hints.h"
#include "query/statement_scope.h"

namespace {

constexpr const char* kNoColumn = "no such column: ";
constexpr const char* kNoTable = "no such table: ";
constexpr const char* kNoColumnNamed = " has no column named ";

// Trying a name means preparing the whole statement again; a long one gets
// fewer tries, so the hint of a 1 MB statement costs a few prepares.
constexpr std::size_t kTriedBytes = 2u << 20;
constexpr int kMostTries = 40;
constexpr std::size_t kMostListed = 30;
// Tables that have a column are sought until one more than are named.
constexpr std::size_t kMostOwners = 20;

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && EditDistance(a, b) == 0;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The engine's message when `sql` does not prepare, else empty; `code`
// gets its result code.
std::string PrepareError(sqlite3* db, const std::string& sql, int* code = nullptr) {
    sqlite3_stmt* statement = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    std::string error = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (code) *code = rc;
    return error;
}

int ErrorOffset(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    const int offset = rc == SQLITE_OK ? -1 : sqlite3_error_offset(db);
    sqlite3_finalize(statement);
    return offset;
}

// The names of the result columns of `query`; none when it does not prepare.
std::vector<std::string> ResultColumns(sqlite3* db, const std::string& query) {
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK && statement) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const char* name = sqlite3_column_name(statement, i);
            if (name) names.emplace_back(name);
        }
    }
    sqlite3_finalize(statement);
    return names;
}

char Fold(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool IsWordByte(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '_' || byte == '$' || byte >= 0x80;
}

// Whether `text` holds `part` as a word of its own (not inside a longer
// name), ASCII case ignored. The first letter is sought with memchr, both
// cases of it, as most of a text is not it.
bool Contains(const char* text, const std::string& part) {
    if (part.empty()) return true;
    const char lower = Fold(part[0]);
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
    const std::size_t length = std::strlen(text);
    for (std::size_t at = 0; at + part.size() <= length; ++at) {
        const char* l = static_cast<const char*>(std::memchr(text + at, lower, length - at));
        const char* u = upper == lower
                            ? nullptr
                            : static_cast<const char*>(std::memchr(text + at, upper, length - at));
        const char* first = !l ? u : !u ? l : std::min(l, u);
        if (!first) return false;
        at = static_cast<std::size_t>(first - text);
        if (at + part.size() > length) return false;
        std::size_t i = 1;
        while (i < part.size() && Fold(first[i]) == Fold(part[i])) ++i;
        const bool alone = (at == 0 || !IsWordByte(part.front()) || !IsWordByte(first[-1])) &&
                           (!IsWordByte(part.back()) || !IsWordByte(first[part.size()]));
        if (i == part.size() && alone) return true;
    }
    return false;
}

// The tables and views of main and temp, the engine's own left out, whose
// SQL holds `part` (all of them for an empty one; views and virtual tables
// too with `viewsToo`). Read whole and sifted here: at thousands of tables
// the engine's WHERE, lower() and ORDER BY cost more than the reading. In
// byte order, each once: a TEMP one hides its namesake.
std::vector<std::string> SchemaObjects(sqlite3* db, const std::string& part = "",
                                       bool viewsToo = false) {
    std::vector<std::string> names;
    for (const char* sql : {"SELECT type, name, sql FROM main.sqlite_schema",
                            "SELECT type, name, sql FROM temp.sqlite_schema"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
                if (!type || !name || std::strncmp(name, "sqlite_", 7) == 0) continue;
                const bool view = std::strcmp(type, "view") == 0;
                if (!view && std::strcmp(type, "table") != 0) continue;
                // A virtual table's module may make columns its SQL does not name.
                const bool opaque =
                    view || sqlite3_strnicmp(text ? text : "", "CREATE VIRTUAL", 14) == 0;
                if ((opaque && viewsToo) || Contains(text ? text : "", part)) names.push_back(name);
            }
        }
        sqlite3_finalize(statement);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> Tables(sqlite3* db) { return SchemaObjects(db); }

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return SameName(n, name); });
}

// The tables and views, other than `skipped`, whose columns include
// `column`: the first kMostOwners, and whether there are more. A table's own
// SQL holds its columns' names, which rules out most tables without opening
// them; views are opened, as their columns may come from a "*".
void TablesWithColumn(sqlite3* db, const std::vector<std::string>& skipped, MissingName& out) {
    // A quote inside a name is written twice in the SQL.
    const bool quoted = out.column.find_first_of("\"`]") != std::string::npos;
    for (const std::string& table : SchemaObjects(db, quoted ? "" : out.column, true)) {
        if (Has(skipped, table) ||
            !Has(ResultColumns(db, "SELECT * FROM " + WrittenName(table)), out.column))
            continue;
        if (out.elsewhere.size() == kMostOwners) {
            out.moreElsewhere = true;
            return;
        }
        out.elsewhere.push_back(table);
    }
}

// The TEMP tables read at that place that hide a table of main which has
// the column.
void HiddenOwners(sqlite3* db, const std::vector<StatementSource>& sources,
                  const std::vector<std::size_t>& seen, MissingName& out) {
    for (std::size_t s : seen) {
        const StatementSource& source = sources[s];
        if (!source.schema.empty() || source.table.empty() || Has(out.hiddenByTemp, source.table))
            continue;
        const std::string name = WrittenName(source.table);
        if (ResultColumns(db, "SELECT * FROM temp." + name).empty()) continue;
        if (Has(ResultColumns(db, "SELECT * FROM main." + name), out.column))
            out.hiddenByTemp.push_back(source.table);
    }
}

void SortNearestFirst(std::vector<std::string>& names, const std::string& to) {
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return EditDistance(to, a) < EditDistance(to, b);
    });
}

// Puts names in place of the missing one and asks the engine.
class Trial {
  public:
    enum class Verdict { kMends, kAmbiguous, kFails, kUntried };

    Trial(sqlite3* db, const std::string& statement, std::vector<NameAt> places,
          std::string missing)
        : m_db(db),
          m_statement(statement),
          m_places(std::move(places)),
          m_missing(std::move(missing)),
          m_left(static_cast<int>(
              std::clamp<std::size_t>(kTriedBytes / (statement.size() + 1), 2, kMostTries))) {}

    // `text` as written in the statement; `plain` the same without quotes,
    // as the engine's messages name it.
    Verdict Try(const std::string& text, const std::string& plain) {
        if (m_places.empty() || m_left <= 0) return Verdict::kUntried;
        --m_left;
        int code = SQLITE_OK;
        const std::string error =
            PrepareError(m_db, Substituted(m_statement, m_places, text), &code);
        if (error.empty()) return Verdict::kMends;
        // A locked file or a lack of memory says nothing of the name.
        if ((code & 0xff) != SQLITE_ERROR) return Verdict::kFails;
        if (StartsWith(error, "ambiguous column name: ")) return Verdict::kAmbiguous;
        std::string name;
        // A missing name the statement had already is another slip: this one
        // is mended.
        if (IsMissingName(error, &name) && (SameName(name, plain) || SameName(name, m_missing) ||
                                            PlacesOfName(m_statement, name, true).empty()))
            return Verdict::kFails;
        return Verdict::kMends;
    }
    bool CanTry() const { return !m_places.empty() && m_left > 0; }

  private:
    sqlite3* m_db;
    const std::string& m_statement;
    std::vector<NameAt> m_places;
    std::string m_missing;
    int m_left;
};

// Lists the columns of `columns` that the trial finds there, written with
// `prefix`; offers the nearest one that mends.
void ListColumns(MissingName& out, Trial& trial, std::vector<std::string> columns,
                 const std::string& prefix = "", const std::string& plainPrefix = "") {
    SortNearestFirst(columns, out.column);
    const std::vector<std::string> near = NearNames(out.column, columns);
    std::size_t tried = 0;
    for (const std::string& column : columns) {
        if (out.columns.size() == kMostListed || !trial.CanTry()) break;
        ++tried;
        const std::string text = prefix + WrittenName(column);
        const Trial::Verdict verdict = trial.Try(text, plainPrefix + column);
        if (verdict != Trial::Verdict::kMends && verdict != Trial::Verdict::kAmbiguous) continue;
        out.columns.push_back(column);
        out.replacements.push_back(text);
        if (out.offered.empty() && verdict == Trial::Verdict::kMends && Has(near, column))
            out.offered = text;
    }
    out.unlisted = columns.size() - tried;
}

void ReadTable(sqlite3* db, const std::string& statement, MissingName& out) {
    out.kind = MissingName::Kind::kTable;
    out.tables = Tables(db);
    std::vector<NameAt> places = PlacesOfName(statement, out.missing, true);
    out.inText = !places.empty();
    if (!out.inText) return;
    std::vector<std::string> candidates = out.tables;
    for (const std::string& cte : ReadStatement(statement).cteNames) candidates.push_back(cte);
    const std::size_t dot = out.missing.rfind('.');
    const std::string last = dot == std::string::npos ? out.missing : out.missing.substr(dot + 1);
    Trial trial(db, statement, std::move(places), out.missing);
    for (const std::string& name : NearNames(last, candidates)) {
        if (trial.Try(WrittenName(name), name) == Trial::Verdict::kMends) {
            out.offered = WrittenName(name);
            return;
        }
        if (!trial.CanTry()) return;
    }
}

void ReadInsertedColumn(sqlite3* db, const std::string& statement, MissingName& out) {
    out.kind = MissingName::Kind::kWrittenColumn;
    std::vector<NameAt> places = PlacesOfName(statement, out.column);
    out.inText = !places.empty();
    if (!out.inText) return;
    Trial trial(db, statement, std::move(places), out.column);
    ListColumns(out, trial, ResultColumns(db, "SELECT * FROM " + WrittenName(out.qualifier)));
}

void ReadColumn(sqlite3* db, const std::string& statement, MissingName& out) {
    std::vector<NameAt> places = PlacesOfName(statement, out.missing);
    out.inText = !places.empty();
    std::vector<std::string> parts;
    if (out.inText) {
        parts = places.front().parts;
    } else {
        std::size_t from = 0;
        for (std::size_t dot; (dot = out.missing.find('.', from)) != std::string::npos;
             from = dot + 1)
            parts.push_back(out.missing.substr(from, dot - from));
        parts.push_back(out.missing.substr(from));
    }
    out.column = parts.back();
    if (parts.size() >= 2) out.qualifier = parts[parts.size() - 2];
    const std::string schema = parts.size() == 3 ? parts[0] : "";
    out.kind =
        out.qualifier.empty() ? MissingName::Kind::kColumn : MissingName::Kind::kNotATableName;
    if (!out.inText) return;

    const StatementReading reading = ReadStatement(statement);
    // Of several places, the engine's mark says which one failed.
    std::vector<NameAt> failing = places;
    if (places.size() > 1) {
        const int offset = ErrorOffset(db, statement);
        for (const NameAt& at : places) {
            if (offset >= 0 && at.begin == static_cast<std::size_t>(offset)) failing = {at};
        }
    }
    std::vector<std::size_t> seen;
    for (const NameAt& at : failing) {
        for (std::size_t s : reading.SeenAt(at.begin)) {
            if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
        }
    }
    out.readsTables = !reading.sources.empty();
    // Whether another part of the statement reads a table with that column
    // (or, for T.C, reads T).
    for (std::size_t s = 0; s < reading.sources.size() && out.wholeStatement; ++s) {
        if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
        const StatementSource& source = reading.sources[s];
        out.wholeStatement =
            out.qualifier.empty()
                ? !Has(ResultColumns(db, source.columnsQuery), out.column)
                : !SameName(source.table, out.qualifier) && !SameName(source.name, out.qualifier);
        if (source.aliased && SameName(source.name, out.qualifier) && !out.qualifier.empty())
            out.aliasElsewhereFor = source.table.empty() ? "a subquery" : source.table;
    }
    for (std::size_t s : seen) {
        out.seenNames.push_back(reading.sources[s].name);
        out.seenTables.push_back(reading.sources[s].table);
    }
    const auto columnsOf = [&](std::size_t s) {
        return ResultColumns(db, reading.sources[s].columnsQuery);
    };
    const auto allColumns = [&] {
        std::vector<std::string> columns;
        for (std::size_t s : seen) {
            for (std::string& column : columnsOf(s)) {
                if (!Has(columns, column)) columns.push_back(std::move(column));
            }
        }
        return columns;
    };
    Trial trial(db, statement, std::move(places), out.missing);

    for (const StatementReading::Written& w : reading.written) {
        if (!out.qualifier.empty() || failing.front().begin != w.begin) continue;
        out.kind = MissingName::Kind::kWrittenColumn;
        out.qualifier = reading.sources[w.source].table;
        ListColumns(out, trial, columnsOf(w.source));
        return;
    }
    if (out.qualifier.empty()) {
        ListColumns(out, trial, allColumns());
        TablesWithColumn(db, out.seenTables, out);
        HiddenOwners(db, reading.sources, seen, out);
        // A name that more than one table has is offered with its table.
        if (out.offered.empty()) {
            for (const std::string& column : NearNames(out.column, out.columns)) {
                for (std::size_t s : seen) {
                    const std::string& name = reading.sources[s].name;
                    if (name.empty() || !Has(columnsOf(s), column)) continue;
                    const std::string text = WrittenName(name) + "." + WrittenName(column);
                    if (trial.Try(text, name + "." + column) == Trial::Verdict::kMends) {
                        out.offered = text;
                        return;
                    }
                }
            }
        }
        return;
    }

    const std::string written =
        (schema.empty() ? "" : WrittenName(schema) + ".") + WrittenName(out.qualifier) + ".";
    const std::string plain = (schema.empty() ? "" : schema + ".") + out.qualifier + ".";
    for (std::size_t s : seen) {
        const StatementSource& source = reading.sources[s];
        if (!SameName(source.name, out.qualifier)) continue;
        if (!schema.empty() && !source.aliased && !SameName(source.schema, schema)) continue;
        out.kind = MissingName::Kind::kColumnOfTable;
        ListColumns(out, trial, columnsOf(s), written, plain);
        HiddenOwners(db, reading.sources, {s}, out);
        return;
    }
    const bool isTable =
        !StartsWith(PrepareError(db, "SELECT * FROM " + written.substr(0, written.size() - 1)),
                    kNoTable) ||
        Has(reading.cteNames, out.qualifier) || !out.wholeStatement;
    if (isTable) {
        for (std::size_t s : seen) {
            const StatementSource& source = reading.sources[s];
            if (!source.aliased || !SameName(source.table, out.qualifier)) continue;
            out.kind = MissingName::Kind::kTableRenamed;
            out.renamedAs = source.name;
            ListColumns(out, trial, columnsOf(s), WrittenName(source.name) + ".",
                        source.name + ".");
            return;
        }
        out.kind = MissingName::Kind::kTableNotRead;
        ListColumns(out, trial, allColumns());
        return;
    }
    // A slip in the table's name: the nearest name there, then its columns.
    std::vector<std::string> names;
    for (const std::string& name : out.seenNames) {
        if (!name.empty()) names.push_back(name);
    }
    for (const std::string& name : NearNames(out.qualifier, names)) {
        for (std::size_t s : seen) {
            if (!SameName(reading.sources[s].name, name)) continue;
            std::vector<std::string> columns = columnsOf(s);
            SortNearestFirst(columns, out.column);
            for (const std::string& column : NearNames(out.column, columns)) {
                const std::string text = WrittenName(name) + "." + WrittenName(column);
                if (trial.Try(text, name + "." + column) == Trial::Verdict::kMends) {
                    out.offered = text;
                    return;
                }
                if (!trial.CanTry()) return;
            }
        }
    }
}

}  // namespace

bool IsMissingName(const std::string& error, std::string* name) {
    std::string found;
    if (StartsWith(error, kNoColumn)) {
        found = error.substr(std::strlen(kNoColumn));
    } else if (StartsWith(error, kNoTable)) {
        found = error.substr(std::strlen(kNoTable));
    } else if (StartsWith(error, "table ") && error.find(kNoColumnNamed) != std::string::npos) {
        found = error.substr(error.find(kNoColumnNamed) + std::strlen(kNoColumnNamed));
    } else {
        return false;
    }
    if (name) *name = found;
    return true;
}

MissingName ReadMissingName(sqlite3* db, const std::string& statement, const std::string& error) {
    MissingName out;
    if (!IsMissingName(error, &out.missing)) return out;
    if (StartsWith(error, kNoTable)) {
        ReadTable(db, statement, out);
    } else if (StartsWith(error, kNoColumn)) {
        ReadColumn(db, statement, out);
    } else {
        const std::size_t named = error.find(kNoColumnNamed);
        out.qualifier = error.substr(6, named - 6);
        out.column = out.missing;
        ReadInsertedColumn(db, statement, out);
    }
    return out;
}
