// Query files: the editor's text as bytes, nothing added.
#pragma once

#include <string>

// Reads the file's bytes up to its first NUL byte into `text`. On failure
// returns false with the system's reason in `error` and leaves `text` alone.
bool ReadQueryFile(const char* path, std::string& text, std::string& error);

// Writes exactly `bytes`, creating or emptying the file. On failure returns
// false with the system's reason in `error`.
bool WriteQueryFile(const char* path, const std::string& bytes, std::string& error);
