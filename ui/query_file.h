// Query files: the editor's text as bytes, nothing added.
#pragma once

#include <string>

// Reads the file's bytes up to its first NUL byte into `text`. Anything but a
// regular file (a directory, a FIFO, a device) is refused before it is opened.
// On failure returns false with the reason in `error` and leaves `text` alone.
bool ReadQueryFile(const char* path, std::string& text, std::string& error);

// Writes exactly `bytes` to the regular file at `path`, creating it or
// replacing its contents. The bytes go to a temporary file beside it, which
// takes its name only once all of them are written and flushed, so on failure
// an existing file keeps its old contents; the reason in `error` then says so.
bool WriteQueryFile(const char* path, const std::string& bytes, std::string& error);
