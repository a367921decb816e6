#include "ui/query_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool Fail(std::string& error) {
    error = std::strerror(errno ? errno : EIO);
    return false;
}

// Why a file that exists is not one to read or replace: only regular files
// are query files. A FIFO or a device would block or never end.
const char* NotRegularReason(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return "Not a regular file but a named pipe";
    if (S_ISCHR(mode)) return "Not a regular file but a character device";
    if (S_ISBLK(mode)) return "Not a regular file but a block device";
    if (S_ISSOCK(mode)) return "Not a regular file but a socket";
    return "Not a regular file";
}

bool Refuse(std::string& error, const char* reason) {
    error = reason;
    return false;
}

std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name that a save replaces: a symbolic link is kept and its target
// rewritten, as writing through the link would have done.
std::string ReplacedPath(const char* path) {
    struct stat link;
    if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

// Makes the rename itself survive a crash; a failure here loses nothing.
void SyncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool ReadQueryFile(const char* path, std::string& text, std::string& error) {
    errno = 0;
    // Look before opening: opening a FIFO for reading waits for a writer.
    struct stat info;
    if (stat(path, &info) != 0) return Fail(error);
    if (const char* reason = NotRegularReason(info.st_mode)) return Refuse(error, reason);
    // Non-blocking in case the name was replaced by a FIFO meanwhile.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(error);
    if (fstat(fd, &info) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return Fail(error);
    }
    if (const char* reason = NotRegularReason(info.st_mode)) {
        close(fd);
        return Refuse(error, reason);
    }
    FilePtr file(fdopen(fd, "rb"));
    if (!file) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return Fail(error);
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return Fail(error);
    const long length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return Fail(error);
    std::string buffer;
    try {
        buffer.resize(static_cast<size_t>(length));
    } catch (const std::exception&) {
        errno = ENOMEM;
        return Fail(error);
    }
    if (length > 0 && std::fread(buffer.data(), 1, buffer.size(), file.get()) != buffer.size()) {
        if (!std::ferror(file.get())) errno = EIO;
        return Fail(error);
    }
    const size_t nul = buffer.find('\0');
    if (nul != std::string::npos) buffer.resize(nul);
    text = std::move(buffer);
    return true;
}

bool WriteQueryFile(const char* path, const std::string& bytes, std::string& error) {
    errno = 0;
    const std::string target = ReplacedPath(path);
    struct stat old;
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing) {
        if (const char* reason = NotRegularReason(old.st_mode)) return Refuse(error, reason);
    } else if (errno != ENOENT) {
        return Fail(error);
    }

    // The new text goes into a file of its own beside the target and takes the
    // target's name only once all of it is on the disk: a full disk or any
    // other failure leaves the old file as it was.
    const std::string directory = DirectoryOf(target);
    std::string temporary = target + ".saving-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return Fail(error);
    mode_t mode = 0;
    if (replacing) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::FILE* file = fdopen(fd, "wb");
    bool ok = file != nullptr && fchmod(fd, mode) == 0;
    if (ok && !bytes.empty()) ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (ok) ok = std::fflush(file) == 0;
    if (ok) ok = fsync(fd) == 0;
    int saved = errno;
    // fclose flushes: a full disk may only show here.
    const bool closed = file ? std::fclose(file) == 0 : close(fd) == 0;
    if (ok && !closed) {
        ok = false;
        saved = errno;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        error = std::strerror(saved ? saved : EIO);
        if (replacing) error += "\nThe file was left as it was.";
        return false;
    }
    SyncDirectory(directory);
    return true;
}
