// The learner's LIKE, GLOB and instr() on the galaxy's connection, each of
// whose calls is one engine step that neither Esc nor a budget can end: their
// cost is bounded, and their results are the engine's own wherever they run.
//   1. LIKE and GLOB match as the engine's operators do (sqlite3_strlike and
//      sqlite3_strglob are the engine's own matching), NULL and the ESCAPE
//      character included. A pattern with a "%" (or a "*") costs up to its
//      length times the value's: beyond kMaxPatternWork that one call fails
//      with "LIKE or GLOB pattern too complex for a value this long".
//   2. instr() gives the engine's positions (characters for text, bytes for
//      two blobs) in time linear in the lengths, so it needs no bound.
// PRAGMA case_sensitive_like puts the engine's own LIKE back, unbounded.
#pragma once

struct sqlite3;

// The pattern's bytes times the value's that one LIKE or GLOB may cost: well
// under a tenth of a second of matching.
inline constexpr long long kMaxPatternWork = 100'000'000;

// Installs the three on `db`; the engine's result code.
int InstallBoundedFunctions(sqlite3* db);
