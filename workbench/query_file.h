// Query files: the editor's text as bytes, nothing added.
#pragma once

#include <string>

#include "query/translated.h"

// Reads the file's bytes up to its first NUL byte into `text`. Anything but a
// regular file (a directory, a FIFO, a device) is refused before it is opened.
// On failure returns false with the reason in `error` and leaves `text` alone.
bool ReadQueryFile(const char* path, std::string& text, std::string& error);

// The program's own files, which Load and Save never offer as queries: the
// galaxy and its engine's side files, the place, the history, the guide, the
// icon. `name` is a file name without its folder.
bool IsProgramFile(const std::string& name);

// The folder a Load or Save dialog opens in: the one last used while it is a
// folder; else, for an installed program, the learner's documents folder
// while it is one; else empty (the working directory, where `make run` keeps
// everything).
std::string DialogFolder(const std::string& lastUsed, const std::string& documents, bool installed);

// A save's temporary file is `<name>.saving-` and a ReplacementFile's letters.
inline constexpr const char* kQueryTemporaryTag = ".saving-";

// What a save tells when the file's folder let no temporary file be made and
// the file was written in place: after a success, and after a failure.
inline constexpr const char* kWrittenInPlace = TrMark(
    "The file's folder does not let a new file be made beside it, so the file was "
    "written in place: its old contents were not kept safe during the write.");
inline constexpr const char* kPartlyWritten = TrMark(
    "The file's folder does not let a new file be made beside it, so the file was "
    "written in place: it may now hold part of the old contents and part of the new.");

// Writes exactly `bytes` to the regular file at `path`, creating it or
// replacing its contents; a symbolic link is kept and the file it leads to
// rewritten. The bytes go to a temporary file beside it, which takes its name
// only once all of them are written and flushed, so on failure an existing
// file keeps its old contents; the reason in `error` then says so. Leftovers
// of saves of the same file that were killed midway are removed first.
// When the folder lets no temporary file be made (a read-only folder holding
// a writable file), the bytes are written over the old contents instead and
// `notice` (when given) says so with kWrittenInPlace; empty otherwise.
bool WriteQueryFile(const char* path, const std::string& bytes, std::string& error,
                    std::string* notice = nullptr);
