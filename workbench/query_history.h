// The texts the learner ran, newest last, kept in a file across restarts and
// walked back and forth from the editor.
//
// 1. The file is read once, when the history is made. A missing file is an
//    empty history; one that cannot be read, is damaged or is larger than a
//    history can be is an empty history too, with a one-line note saying why.
// 2. Each recorded text is written at once (to a temporary file that takes the
//    history's name when complete), so a killed program loses no run before
//    and leaves the file whole.
// 3. At most kMaxEntries texts of kMaxBytes in all are kept, the oldest going
//    first; a text alone larger than that, or of blanks only, is not kept. A
//    text the same as the newest is not kept twice.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class QueryHistory {
  public:
    static constexpr std::size_t kMaxEntries = 200;
    static constexpr std::size_t kMaxBytes = 8 << 20;

    explicit QueryHistory(std::string path);

    // Why the history started empty or could not be saved; empty when all went well.
    const std::string& Note() const { return m_note; }
    // Oldest first.
    const std::vector<std::string>& Entries() const { return m_entries; }

    // Keeps `text` (UTF-8) as the newest entry and saves the file; the walk
    // starts again from the newest. False when the file could not be written
    // (the entry is kept for this session, and the note says so).
    bool Record(const std::string& text);

    // A walk through the entries, like a shell's: the first Older() gives the
    // newest entry and keeps `shown` (the editor's text then) as the draft that
    // Newer() gives back past the newest. An entry the same as `shown` (the
    // editor's text) is passed over either way, so that each step changes
    // the text. Null where the walk cannot go on.
    const std::string* Older(const std::string& shown);
    const std::string* Newer(const std::string& shown = std::string());

    // The entries holding `needle` (ASCII letters in either case), as indexes
    // into Entries(), newest first; every entry for an empty needle.
    std::vector<std::size_t> Search(const std::string& needle) const;

  private:
    void Load();
    bool Save();

    std::string m_path;
    std::string m_note;
    std::vector<std::string> m_entries;
    std::size_t m_walk = 0;  // m_entries.size() when not walking
    std::string m_draft;
};
