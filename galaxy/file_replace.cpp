#include "galaxy/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

namespace {

// A temporary file's name ends in eight random letters and six letters that
// follow from them: a name a person gives a file (a backup, a copy) passes
// that check about once in 5.7e10 names, so the clean-up never takes one
// for a leftover of ours.
constexpr int kRandomLetters = 8;
constexpr int kCheckLetters = 6;
constexpr int kUniqueLetters = kRandomLetters + kCheckLetters;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::uint64_t kAlphabet = sizeof kLetters - 1;

std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a rename itself survive a crash; a failure here loses nothing.
void SyncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void CloseKeepingErrno(int fd) {
    const int saved = errno;
    close(fd);
    errno = saved;
}

// The mode of the old file, or the one that the umask gives a new file.
mode_t ModeFor(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The check letters of `random` in a name of `tag`: FNV-1a over both, so
// that a temporary file of one kind never passes for one of another.
std::string CheckLetters(const std::string& tag, const std::string& random) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string* part : {&tag, &random}) {
        for (unsigned char c : *part) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        hash ^= 0xff;
        hash *= 1099511628211ull;
    }
    std::string letters;
    for (int i = 0; i < kCheckLetters; ++i) {
        letters += kLetters[hash % kAlphabet];
        hash /= kAlphabet;
    }
    return letters;
}

// Whether `text` is the unique part of a temporary file's name of `tag`:
// random letters and their check letters.
bool IsUniquePart(const std::string& tag, const std::string& text) {
    if (text.size() != kUniqueLetters) return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return CheckLetters(tag, text.substr(0, kRandomLetters)) == text.substr(kRandomLetters);
}

std::string UniquePart(const std::string& tag, std::random_device& device) {
    std::uniform_int_distribution<int> letter(0, kAlphabet - 1);
    std::string random;
    for (int i = 0; i < kRandomLetters; ++i) random += kLetters[letter(device)];
    return random + CheckLetters(tag, random);
}

// True when some process holds `fd`'s file: the lock a live replacement
// keeps (flock), or a lock of the engine's on it (fcntl).
bool Held(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return true;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file, the engine's lock bytes past its end included
    return fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

// Removes `path` if it is a regular file of this user that no one holds and
// that is still the file looked at when it goes.
bool RemoveIfLeftOver(const std::string& path) {
    // Never through a link, and never waiting on a FIFO.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened, named;
    bool removable = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                     opened.st_uid == geteuid() && !Held(fd) && lstat(path.c_str(), &named) == 0 &&
                     named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (removable) removable = unlink(path.c_str()) == 0;
    // The flock goes with the descriptor.
    close(fd);
    return removable;
}

// Creates the temporary file already locked, so that no clean-up can see it
// unlocked: made nameless in the folder, locked, then given its name.
int CreateLockedNameless(const std::string& directory, mode_t mode, const std::string& stem,
                         const std::string& tag, std::string& path) {
    const int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX) != 0 || fchmod(fd, mode) != 0) {
        CloseKeepingErrno(fd);
        return -1;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + UniquePart(tag, device);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            path = std::move(name);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    CloseKeepingErrno(fd);
    return -1;
}

// Where nameless files are not to be had: a new file of a name of ours,
// locked straight after.
int CreateLockedNamed(mode_t mode, const std::string& stem, const std::string& tag,
                      std::string& path) {
    std::random_device device;
    std::string name;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = stem + UniquePart(tag, device);
        fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX) != 0 || fchmod(fd, mode) != 0) {
        unlink(name.c_str());
        CloseKeepingErrno(fd);
        return -1;
    }
    path = std::move(name);
    return fd;
}

}  // namespace

std::string ReplacedFile(const std::string& path) {
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return path;
    // A link to a device (/dev/zero) or a folder: the link is replaced, never
    // what it leads to.
    struct stat end;
    return stat(resolved, &end) == 0 && S_ISREG(end.st_mode) ? std::string(resolved) : path;
}

ReplacementFile::ReplacementFile(std::string target, std::string tag,
                                 std::vector<std::string> companions)
    : m_target(std::move(target)), m_tag(std::move(tag)), m_companions(std::move(companions)) {}

ReplacementFile::~ReplacementFile() {
    if (m_fd < 0) return;
    if (!m_path.empty()) {
        unlink(m_path.c_str());
        for (const std::string& companion : m_companions) unlink((m_path + companion).c_str());
    }
    close(m_fd);
}

bool ReplacementFile::Create() {
    RemoveReplacementLeftovers(m_target, m_tag, m_companions);
    const mode_t mode = ModeFor(m_target);
    const std::string stem = m_target + m_tag;
    m_fd = CreateLockedNameless(DirectoryOf(m_target), mode, stem, m_tag, m_path);
    // The file system or the kernel has no nameless files, or /proc is missing.
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT))
        m_fd = CreateLockedNamed(mode, stem, m_tag, m_path);
    return m_fd >= 0;
}

bool ReplacementFile::Commit() {
    if (m_fd < 0 || fsync(m_fd) != 0) return false;
    if (std::rename(m_path.c_str(), m_target.c_str()) != 0) return false;
    // The name is the target's now: nothing is left to remove.
    m_path.clear();
    close(m_fd);
    m_fd = -1;
    SyncDirectory(DirectoryOf(m_target));
    return true;
}

std::vector<std::string> RemoveReplacementLeftovers(const std::string& target,
                                                    const std::string& tag,
                                                    const std::vector<std::string>& companions) {
    std::vector<std::string> removed;
    const std::string directory = DirectoryOf(target);
    const std::string stem = NameOf(target) + tag;
    DIR* folder = opendir(directory.c_str());
    if (!folder) return removed;
    std::vector<std::string> temporaries, companionFiles;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, stem.size(), stem) != 0) continue;
        const std::string rest = name.substr(stem.size());
        if (!IsUniquePart(tag, rest.substr(0, kUniqueLetters))) continue;
        const std::string suffix = rest.substr(kUniqueLetters);
        if (suffix.empty()) {
            temporaries.push_back(name);
        } else {
            for (const std::string& companion : companions)
                if (suffix == companion) companionFiles.push_back(name);
        }
    }
    closedir(folder);
    const std::string prefix = directory + "/";
    for (const std::string& name : temporaries)
        if (RemoveIfLeftOver(prefix + name)) removed.push_back(name);
    // A companion goes only with its temporary file: one whose file is still
    // there belongs to a replacement that holds it.
    for (const std::string& name : companionFiles) {
        const std::string owner = name.substr(0, stem.size() + kUniqueLetters);
        struct stat info;
        if (lstat((prefix + owner).c_str(), &info) == 0) continue;
        if (RemoveIfLeftOver(prefix + name)) removed.push_back(name);
    }
    return removed;
}
