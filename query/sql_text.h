// Reading the learner's SQL text as far as the result page needs: where its
// statements begin and end, and what each one is (its first keywords).
#pragma once

#include <string>

// One token of SQL text, blanks and comments skipped.
struct SqlToken {
    const char* begin = nullptr;
    const char* end = nullptr;
    // A word (keyword or bare name) rather than a quoted name, a literal or
    // a sign.
    bool word = false;
    bool Is(const char* keyword) const;
    // The token's text; a quoted name without its quotes.
    std::string Name() const;
};

// The token at or after `p`, with `p` moved past it; an empty token
// (begin == end) at the end of the text. A quote that is not closed runs to
// the end.
SqlToken NextSqlToken(const char*& p);

// Skips blanks, comments and empty statements (";").
const char* SkipToStatement(const char* p);

// Where the statement starting at `p` (not blank) ends: just after its ";",
// or at the end of the text. A CREATE TRIGGER's own ";" inside BEGIN ... END
// do not end it.
const char* StatementEnd(const char* p);

// The statements of `text` that are more than blanks, comments and ";".
int CountStatements(const char* text);

// What a statement that ran did, in plain words: "51 rows", "3 rows
// inserted", "0 rows changed", "table expedition created", "transaction
// committed". `rows` is what it returned (used when it returns rows),
// `changes` the engine's count of the rows it inserted, changed or deleted,
// `returnsRows` whether it has result columns.
std::string StatementDid(const char* statement, bool returnsRows, int rows, int changes);
