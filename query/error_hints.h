// The engine's error messages told again in plain words, for the errors
// learners meet most, with the names of the live schema where they help.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

// One or two sentences (HTML, names escaped) for `error`, the engine's text
// for `statement`, read against the schema of `db`; empty when the error is
// not one of those known. Every hint holds for any statement that yields its
// error.
std::string ErrorHint(sqlite3* db, const std::string& statement, const char* error);

// How many single-character edits (insert, delete, replace, swap two
// neighbours) turn `a` into `b`, ASCII case ignored.
int EditDistance(const std::string& a, const std::string& b);
// The names of `names` near enough to `name` to be a likely slip of the
// keyboard, nearest first (in their order where equally near).
std::vector<std::string> NearNames(const std::string& name, const std::vector<std::string>& names);
// The first of them, or empty.
std::string NearestName(const std::string& name, const std::vector<std::string>& names);
