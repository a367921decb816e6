// Whether the galaxy view must read its scene again after a run: the rule
// that decides it, from what the engine says of the connection and of the
// statements that ran. It errs towards reading again, for a missed read is a
// wrong sky, and otherwise spares the read, for a read costs a frame.
#pragma once

struct sqlite3;

// What the engine says of a connection that a change of what a scene read
// gives moves:
// 1. the connection's row changes (sqlite3_total_changes64: every INSERT,
//    UPDATE and DELETE, a trigger's too, kept or rolled back);
// 2. whether a transaction is open (a COMMIT, a ROLLBACK, or the engine's own
//    rollback after a failed statement move it);
// 3. main's data version (another connection's commit to the file, from this
//    process or another);
// 4. main's schema cookie (a table, view, index or trigger made, changed or
//    dropped, by anybody).
struct EngineMark {
    // The connection it is of; a connection replaced is a new galaxy.
    const sqlite3* db = nullptr;
    // False when it could not be read (a lock): it then matches none.
    bool known = false;
    long long totalChanges = 0;
    bool autocommit = true;
    long long dataVersion = 0;
    long long schemaVersion = 0;
};

// Both known, of one connection, and all four equal.
bool SameMark(const EngineMark& a, const EngineMark& b);

// The mark of `db` now; not known for a null connection or when the engine
// cannot read main's header.
EngineMark MarkEngine(sqlite3* db);

// After a run on `db`: whether reading the scene now may give other than the
// read whose mark is `atRead`. `runMayHaveChanged` is the run's own verdict on
// its statements (QueryOutcome::mayHaveChanged), which alone knows what no
// mark shows: a ROLLBACK TO that takes back changes of earlier runs, a PRAGMA
// that changes how a read goes. Another program's write between two runs
// shows at the end of the next one.
bool SceneMayBeStale(const EngineMark& atRead, sqlite3* db, bool runMayHaveChanged);
