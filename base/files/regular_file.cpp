#include "base/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {

int openRegularFileDescriptor(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open itself from waiting for a pipe's writer; the type is checked on
    // what was opened, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

UniqueFile openRegularFile(const std::filesystem::path& path) {
    const int fd = openRegularFileDescriptor(path);
    if (fd < 0) return nullptr;
    UniqueFile file{::fdopen(fd, "rb")};
    if (!file) ::close(fd);
    return file;
}

std::optional<std::vector<uint8_t>> readRegularFile(const std::filesystem::path& path,
                                                    uint64_t maxBytes) {
    UniqueFile file = openRegularFile(path);
    if (!file) return std::nullopt;
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) != 0 || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > maxBytes)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return std::nullopt;
    // A file that grew while it was read is taken as it was when it was measured.
    return bytes;
}

}  // namespace files
