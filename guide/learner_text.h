// Reading the text of the learner's last run, as the judges of the chapters
// that care how a result was found read it.
#pragma once

#include <string>
#include <vector>

// Whether the text multiplies: a * outside its strings, quoted names and
// comments. Chapter 2 asks for the seconds of a day worked out, not typed in.
bool Multiplies(const std::string& sql);

// The first word of a statement, upper-cased, past blanks and comments.
std::string FirstWord(const std::string& statement);

// The statements of a text, each with its semicolon; the last may lack one.
std::vector<std::string> Statements(const std::string& text);

// Whether a learner's text can run again inside a trial's savepoint and be
// taken back: no statement of it ends or opens a transaction (a COMMIT
// would keep the trial's rows), changes a setting or another database.
bool RunsAgainSafely(const std::string& text);
