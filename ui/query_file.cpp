#include "ui/query_file.h"

#include <sys/stat.h>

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

}  // namespace

bool ReadQueryFile(const char* path, std::string& text, std::string& error) {
    errno = 0;
    FilePtr file(std::fopen(path, "rb"));
    if (!file) return Fail(error);
    // A directory opens for reading, but its "length" is no size to allocate.
    struct stat info;
    if (fstat(fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EISDIR;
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
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return Fail(error);
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeErrno = errno;
    // fclose flushes: a full disk may only show here.
    const bool closed = std::fclose(file) == 0;
    if (!written) {
        errno = writeErrno;
        return Fail(error);
    }
    if (!closed) return Fail(error);
    return true;
}
