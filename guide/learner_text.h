// Reading the text of the learner's last run, as the judges of the chapters
// that care how a result was found read it.
#pragma once

#include <string>

// Whether the text multiplies: a * outside its strings, quoted names and
// comments. Chapter 2 asks for the seconds of a day worked out, not typed in.
bool Multiplies(const std::string& sql);
