// Whether a statement of the learner's can change the database or how a later
// read of it goes, decided from the engine's own account of the statement and
// erring towards "it can": a wrong "no" leaves the galaxy view showing a sky
// that is not the file's.
#pragma once

struct sqlite3_stmt;

// A prepared statement, whether it runs or not: false only for a SELECT,
// VALUES or WITH that the engine calls read-only (sqlite3_stmt_readonly), and
// for EXPLAIN of a SELECT, VALUES, WITH, INSERT, UPDATE, DELETE or REPLACE
// (explained, not run). Everything else can: writes, DDL, transaction
// control (a ROLLBACK takes changes back, yet the engine calls it read-only),
// ATTACH and DETACH, VACUUM, and every PRAGMA, which may act as soon as it is
// prepared and may change how later statements read (reverse_unordered_
// selects, case_sensitive_like).
bool StatementMayChange(sqlite3_stmt* statement);

// A statement that the engine could not prepare: only a PRAGMA (or an EXPLAIN
// of one) acts while it is parsed, so only a text that begins with PRAGMA or
// EXPLAIN can have changed anything.
bool UnpreparedStatementMayChange(const char* text);
