// The learner's open transaction when the window closes: whether there is
// one, and the COMMIT or ROLLBACK the learner chose.
#pragma once

#include <string>

struct sqlite3;

// Whether `db` has a transaction open (false for a null connection).
bool TransactionOpen(sqlite3* db);

// Runs COMMIT (commit true) or ROLLBACK on `db`; the engine's message when it
// failed, empty when it ended.
std::string EndTransaction(sqlite3* db, bool commit);
