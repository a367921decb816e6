#include "workbench/query_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "galaxy/file_replace.h"
#include "query/translated.h"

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
    if (S_ISFIFO(mode)) return Tr("Not a regular file but a named pipe");
    if (S_ISCHR(mode)) return Tr("Not a regular file but a character device");
    if (S_ISBLK(mode)) return Tr("Not a regular file but a block device");
    if (S_ISSOCK(mode)) return Tr("Not a regular file but a socket");
    return Tr("Not a regular file");
}

bool Refuse(std::string& error, const char* reason) {
    error = reason;
    return false;
}

enum class InPlace { kNotOpened, kFailed, kWritten };

// Writes all of `bytes` over the file's old contents, from its start, and
// cuts it to their length: for a file whose folder lets no new file be made.
InPlace WriteInPlace(const std::string& target, const std::string& bytes) {
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return InPlace::kNotOpened;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return InPlace::kNotOpened;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t written =
            pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        ok = written > 0;
        if (ok) done += static_cast<std::size_t>(written);
    }
    if (ok) ok = ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
    int saved = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    errno = saved ? saved : EIO;
    return ok ? InPlace::kWritten : InPlace::kFailed;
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

bool WriteQueryFile(const char* path, const std::string& bytes, std::string& error,
                    std::string* notice) {
    errno = 0;
    if (notice) notice->clear();
    const std::string target = ReplacedFile(path);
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
    ReplacementFile temporary(target, kQueryTemporaryTag);
    if (!temporary.Create()) {
        const int refused = errno ? errno : EIO;
        // A writable file in a folder that takes no new file: the only way
        // left is over the old contents.
        const InPlace inPlace = replacing ? WriteInPlace(target, bytes) : InPlace::kNotOpened;
        if (inPlace == InPlace::kWritten) {
            if (notice) *notice = Tr(kWrittenInPlace);
            return true;
        }
        if (inPlace == InPlace::kFailed) {
            error = std::string(std::strerror(errno)) + "\n" + Tr(kPartlyWritten);
            return false;
        }
        error = std::strerror(refused);
        if (replacing) error += std::string("\n") + Tr("The file was left as it was.");
        return false;
    }
    std::FILE* file = fdopen(dup(temporary.Descriptor()), "wb");
    bool ok = file != nullptr;
    if (ok && !bytes.empty()) ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int saved = errno;
    // fclose flushes: a full disk may only show here.
    if (file && std::fclose(file) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && !temporary.Commit()) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = std::strerror(saved ? saved : EIO);
        if (replacing) error += std::string("\n") + Tr("The file was left as it was.");
        return false;
    }
    return true;
}

bool IsProgramFile(const std::string& name) {
    for (const char* own : {"orbitra.db", "orbitra.db-journal", "orbitra.db-wal", "orbitra.db-shm",
                            "orbitra.ini", "orbitra-history.txt", "orbitra.dat", "orbitra.ico"})
        if (name == own) return true;
    return false;
}

std::string DialogFolder(const std::string& lastUsed, const std::string& documents,
                         bool installed) {
    std::error_code error;
    if (!lastUsed.empty() && std::filesystem::is_directory(lastUsed, error)) return lastUsed;
    if (installed && !documents.empty() && std::filesystem::is_directory(documents, error))
        return documents;
    return "";
}
