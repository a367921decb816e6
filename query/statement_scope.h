// The tables a statement reads, and which of them a name at a given place
// can see: as much of FROM, JOIN, WITH, UPDATE, DELETE and INSERT as the
// hints need to say where the engine looked for a column.
//
// 1. The reading is lenient: a statement the engine rejects is read as far
//    as it goes, and a place may be given more sources than the engine lets
//    it see (never fewer for the forms above), so whatever a hint offers
//    from them is tried on the engine first.
// 2. Offsets are bytes of the statement's text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct StatementSource {
    // What the statement calls it: its alias, else the table's own name;
    // empty for a subquery without an alias.
    std::string name;
    // The table, view or common table expression it reads, as written;
    // empty for a subquery.
    std::string table;
    std::string schema;  // "main", "temp", ... when written
    bool aliased = false;
    // A statement whose result columns are the source's columns.
    std::string columnsQuery;
};

struct NameAt {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<std::string> parts;  // "s", "name" of s.name, quotes taken off
};

struct StatementReading {
    std::vector<StatementSource> sources;  // all of them, in the order written
    // For each place (a span of the text), the sources it sees, as indices.
    struct Scope {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<std::size_t> sources;
        bool sealed = false;  // a subquery in a FROM: the places around it are not seen
    };
    std::vector<Scope> scopes;
    std::vector<std::string> cteNames;  // every common table expression's name
    // The columns an UPDATE's SET writes, and the source that must have them.
    struct Written {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t source = 0;
    };
    std::vector<Written> written;
    // The sources a name at `place` may see, innermost first, each once.
    std::vector<std::size_t> SeenAt(std::size_t place) const;
};

StatementReading ReadStatement(const std::string& statement);

// Every place where the statement writes the name whose parts, joined by
// ".", are `dotted` (ASCII case ignored, quotes taken off), in text order:
// as a whole name, and with `asQualifierToo` also before a ".column".
std::vector<NameAt> PlacesOfName(const std::string& statement, const std::string& dotted,
                                 bool asQualifierToo = false);

// `name` as a statement must write it: bare when it can be, else in double
// quotes (a keyword, a space, a quote, a leading digit).
std::string WrittenName(const std::string& name);

// `statement` with each of `places` replaced by `text`.
std::string Substituted(const std::string& statement, const std::vector<NameAt>& places,
                        const std::string& text);
