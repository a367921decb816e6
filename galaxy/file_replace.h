// Replacing a file as a whole: the new contents are written to a temporary
// file beside it, which takes its name only once complete, so a failure or a
// crash leaves the old contents or the new ones at the name, never a mix.
// Query files and galaxy files are both replaced this way.
#pragma once

#include <string>
#include <vector>

// The file that a symbolic link at `path` leads to, so that a replacement
// keeps the link and rewrites its target as writing through it would; `path`
// itself when it is no link or the link leads nowhere or to no regular file
// (a device, a folder), which is then never replaced.
std::string ReplacedFile(const std::string& path);

// The temporary file of one replacement of `target` (a link already followed),
// named `<target><tag>` and fourteen letters or digits: eight random ones and
// six that follow from them and the tag, e.g. "orbitra.db.new-Ab12Cd34Xy9kQw".
// No name a person chooses passes for one (see file_replace.cpp), so the
// clean-up of leftovers cannot take the learner's own files.
// `companions` are the suffixes of files that a writer of the temporary file
// may add beside it (an engine's "-journal").
class ReplacementFile {
  public:
    ReplacementFile(std::string target, std::string tag, std::vector<std::string> companions = {});
    // Removes the temporary file and its companions unless they were committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Removes the leftovers of earlier replacements of the target that were
    // killed midway, then creates the empty temporary file with the mode of
    // the old file, or the one that a file created anew would get. It is held
    // locked for as long as this object lives, so that another program's
    // clean-up never takes it for a leftover. False with errno set.
    bool Create();
    // Open for reading and writing once created; -1 before.
    int Descriptor() const { return m_fd; }
    const std::string& Path() const { return m_path; }
    const std::string& Target() const { return m_target; }

    // Flushes the temporary file to the disk, renames it over the target and
    // flushes the folder, so that the new contents survive a crash. False with
    // errno set; the temporary file is then removed with this object.
    bool Commit();

  private:
    std::string m_target;
    std::string m_tag;
    std::vector<std::string> m_companions;
    std::string m_path;
    int m_fd = -1;
};

// Removes what replacements of `target` killed midway left beside it: regular
// files of this user named as a ReplacementFile names its temporary file (the
// check letters included) or that followed by one of `companions`, which no
// process holds locked (a live replacement's lock, or an engine's lock on the
// file). Anything else is left alone: "orbitra.db.new-backup" or
// "q.txt.saving-XXXXXX" are the learner's.
// Returns the names removed.
std::vector<std::string> RemoveReplacementLeftovers(const std::string& target,
                                                    const std::string& tag,
                                                    const std::vector<std::string>& companions);
