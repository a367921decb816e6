/*
 * Keeps the texts that were run in memory, oldest first, and mirrors them in one file, so that the
 * editor can step back and forth through them. The constructor loads the file through Parse; after
 * that the file is only written, when Record adds a text, trims the list to its limits and has
 * Save write it out whole. A failed load leaves the list empty and sets a note. Older and Newer
 * share `m_walk`, an index into the entries that equals their count while no walk is on, and
 * `m_draft`, the editor's text set aside when a walk begins.
 */
#include "workbench/query_history.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "query/translated.h"
#include "workbench/query_file.h"

namespace {

// The file: this line, then each entry as its length in bytes on a line of
// its own, its bytes and a line break; a text may hold any line breaks.
constexpr const char* kHeader = "Orbitra query history 1\n";

// The most a file that this history wrote can hold.
constexpr std::size_t kMaxFileBytes = QueryHistory::kMaxBytes + QueryHistory::kMaxEntries * 24 + 64;

// Keeps a note on one line even when the reason put into it holds line breaks.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool OnlyBlanks(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The lead byte's high bits give the length of each sequence, and the bytes after it must look
// like 10xxxxxx. For the bytes C3 A9, C3 shifted right by 5 is 6, so the length is 2, and A9
// masked with C0 is 80, so the pair passes.
bool ValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x6  ? 2
                                   : (c >> 4) == 0xE  ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        // A stray continuation byte has no length, and a sequence cut off by the end of the text
        // is refused before its missing bytes are looked at.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The entries of a file's bytes, or false when they are not what Save writes.
bool Parse(const std::string& bytes, std::vector<std::string>& entries) {
    const std::size_t headerLength = std::strlen(kHeader);
    if (bytes.compare(0, headerLength, kHeader) != 0) return false;
    std::size_t at = headerLength;
    while (at < bytes.size()) {
        const std::size_t lineEnd = bytes.find('\n', at);
        // An empty length line is refused, and so is one of more than nine digits, which keeps the
        // sum below from overflowing.
        if (lineEnd == std::string::npos || lineEnd == at || lineEnd - at > 9) return false;
        std::size_t length = 0;
        for (std::size_t i = at; i < lineEnd; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9') return false;
            length = length * 10 + static_cast<std::size_t>(bytes[i] - '0');
        }
        const std::size_t textStart = lineEnd + 1;
        // The first test subtracts instead of adding, so a huge length cannot wrap round;
        // `textStart` is at most bytes.size() because a line break was found before it. The second
        // makes sure that the closing line break exists before it is read. For "5\nhello\n" after
        // the header, the text starts 2 bytes in and the break is at 7.
        if (length > bytes.size() - textStart || textStart + length >= bytes.size() ||
            bytes[textStart + length] != '\n')
            return false;
        std::string text = bytes.substr(textStart, length);
        if (!ValidUtf8(text)) return false;
        entries.push_back(std::move(text));
        at = textStart + length + 1;
    }
    return true;
}

// Writes `bytes` to a temporary file beside `path` that then takes its name,
// so that a program killed while writing leaves the old history whole. Not
// synced to the disk: that would cost every run a few milliseconds, and a
// history lost with the power is no great loss.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    // mkstemp replaces the X's in this string with the name it made, so the rename and the unlink
    // below use the real name. Being in the same folder keeps the rename within one file system.
    std::string temporary = path + ".saving-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::FILE* file = fdopen(fd, "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int saved = errno;
    // Closing flushes the buffered bytes, so a write error may only show here. When fdopen failed,
    // the descriptor still belongs to this function and is closed directly. An earlier error keeps
    // its own errno in `saved`.
    if (!(file ? std::fclose(file) == 0 : close(fd) == 0) && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        error = std::strerror(saved ? saved : EIO);
    }
    return ok;
}

}  // namespace

QueryHistory::QueryHistory(std::string path) : m_path(std::move(path)) {
    Load();
    m_walk = m_entries.size();
}

void QueryHistory::Load() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(m_path, error);
    // Tested before `error`, because the library may set that too for a missing path, and a first
    // run should leave no note.
    if (status.type() == fs::file_type::not_found) return;
    if (error) {
        m_note = Said(Tr("The query history could not be read (%s); it starts empty."),
                      error.message().c_str());
        return;
    }
    // The size is checked before reading, so an oversized file is never brought into memory.
    // Anything that is not a regular file goes on to ReadQueryFile, which refuses it with a
    // reason.
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(m_path, error);
        if (!error && size > kMaxFileBytes) {
            m_note = Said(Tr("The query history file is too large (%s bytes); the history starts "
                             "empty."),
                          std::to_string(size).c_str());
            return;
        }
    }
    std::string bytes;
    std::string reason;
    if (!ReadQueryFile(m_path.c_str(), bytes, reason)) {
        m_note = Said(Tr("The query history could not be read (%s); it starts empty."),
                      OneLine(reason).c_str());
        return;
    }
    std::vector<std::string> entries;
    if (!Parse(bytes, entries)) {
        m_note = Tr("The query history file is damaged; the history starts empty.");
        return;
    }
    // The newest entries are at the end, so the surplus is cut from the front: of 203 entries the
    // first 3 go.
    if (entries.size() > kMaxEntries) entries.erase(entries.begin(), entries.end() - kMaxEntries);
    m_entries = std::move(entries);
}

bool QueryHistory::Save() {
    std::string bytes = kHeader;
    for (const std::string& entry : m_entries) {
        // The length counts bytes, not characters; Parse relies on it to step over line breaks
        // inside a text.
        bytes += std::to_string(entry.size());
        bytes += '\n';
        bytes += entry;
        bytes += '\n';
    }
    std::string reason;
    if (ReplaceFile(m_path, bytes, reason)) {
        // A success also clears a note left by the load or by an earlier failed save.
        m_note.clear();
        return true;
    }
    m_note = Said(Tr("The query history could not be saved (%s)."), OneLine(reason).c_str());
    return false;
}

bool QueryHistory::Record(const std::string& text) {
    // The walk ends even when the text turns out not to be kept. The early returns below give true
    // because nothing failed to be written.
    m_walk = m_entries.size();
    if (OnlyBlanks(text) || text.size() > kMaxBytes || !ValidUtf8(text)) return true;
    if (!m_entries.empty() && m_entries.back() == text) return true;
    m_entries.push_back(text);
    std::size_t bytes = 0;
    for (const std::string& entry : m_entries) bytes += entry.size();
    // The loop stops before it reaches the new entry: that text alone is within kMaxBytes, as
    // checked above, and one entry is within kMaxEntries. With 201 short entries, `drop` ends at
    // 1.
    std::size_t drop = 0;
    while (m_entries.size() - drop > kMaxEntries || bytes > kMaxBytes)
        bytes -= m_entries[drop++].size();
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(drop));
    m_walk = m_entries.size();
    return Save();
}

// Moves `m_walk` only when there is an entry to give, so a null result leaves the walk where it
// was. With entries A and B and B shown, the first call passes over B, returns A and sets `m_walk`
// to 0. The pointer leads into `m_entries` and must not be used after the next Record.
const std::string* QueryHistory::Older(const std::string& shown) {
    std::size_t walk = m_walk;
    while (walk > 0 && m_entries[walk - 1] == shown) --walk;
    if (walk == 0) return nullptr;
    // Only the first step of a walk stores the draft; on later steps `shown` is normally an entry,
    // which would overwrite it.
    if (m_walk == m_entries.size()) m_draft = shown;
    m_walk = walk - 1;
    return &m_entries[m_walk];
}

std::vector<std::size_t> QueryHistory::Search(const std::string& needle) const {
    // Folds ASCII letters only, so the bytes of multi-byte letters are compared exactly and the
    // locale plays no part.
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const auto same = [&](char a, char b) { return lower(a) == lower(b); };
    std::vector<std::size_t> found;
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        const std::string& entry = m_entries[i];
        if (std::search(entry.begin(), entry.end(), needle.begin(), needle.end(), same) !=
            entry.end())
            found.push_back(i);
    }
    return found;
}

const std::string* QueryHistory::Newer(const std::string& shown) {
    if (m_walk >= m_entries.size()) return nullptr;
    std::size_t walk = m_walk + 1;
    while (walk < m_entries.size() && m_entries[walk] == shown) ++walk;
    // Stored even when the result is null: passing the newest entry ends the walk, and the next
    // Older starts from the newest again.
    m_walk = walk;
    if (m_walk < m_entries.size()) return &m_entries[m_walk];
    // Back at the draft, which may be what is shown already.
    return m_draft == shown ? nullptr : &m_draft;
}
