#include "tests/tools/imgcore_probe/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = o.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (m_fd >= 0) ::close(m_fd);
}

int UniqueFd::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

namespace {

constexpr size_t kCopyChunk = size_t{1} << 16;
// Short rows are gathered up to this before a write: a dozen or more rows of a narrow picture go
// out in one call. A row of a quarter of it or more is written as it comes, since copying it
// would cost more than the call it saves.
constexpr size_t kWriteBatch = size_t{32} << 10;
constexpr size_t kWriteAlone = kWriteBatch / 4;

bool writeAll(int fd, const void* data, size_t size, uint64_t offset, bool positioned) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n =
            positioned ? ::pwrite(fd, p, size, static_cast<off_t>(offset)) : ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n, size -= static_cast<size_t>(n), offset += static_cast<uint64_t>(n);
    }
    return true;
}

// Copies what remains of `from` (read sequentially) to `to` at its current position.
bool copyStream(int from, int to) {
    std::vector<char> buf(kCopyChunk);
    for (;;) {
        const ssize_t n = ::read(from, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(to, buf.data(), static_cast<size_t>(n), 0, false)) return false;
    }
}

// An unnamed read-write file in the temporary folder.
UniqueFd unnamedFile() {
    FILE* f = std::tmpfile();
    if (!f) return UniqueFd();
    UniqueFd fd(::dup(fileno(f)));
    std::fclose(f);
    return fd;
}

bool isRegularOrMissing(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

}  // namespace

bool readAt(int fd, uint64_t offset, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n, size -= static_cast<size_t>(n), offset += static_cast<uint64_t>(n);
    }
    return true;
}

UniqueFd openRandomAccess(const char* path) {
    UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd) return fd;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return UniqueFd();
    if (S_ISREG(st.st_mode)) return fd;
    UniqueFd copy = unnamedFile();
    if (!copy || !copyStream(fd.get(), copy.get())) return UniqueFd();
    return copy;
}

StagedFile::~StagedFile() {
    discard();
}

void StagedFile::discard() {
    m_pending.clear();
    m_fd = UniqueFd();
    if (!m_staging.empty()) ::unlink(m_staging.c_str());
    m_staging.clear();
}

bool StagedFile::create(const char* path, uint64_t size) {
    discard();
    m_path = path;
    if (isRegularOrMissing(path)) {
        // Through a link the file it names is replaced, as writing to the path would.
        if (char* real = ::realpath(path, nullptr)) {
            m_path = real;
            std::free(real);
        }
        std::string name = m_path + ".XXXXXX";
        UniqueFd fd(::mkstemp(name.data()));
        if (!fd) return false;
        m_staging = name;
        m_fd = std::move(fd);
        // mkstemp makes the file private; give it the mode the file had, or a plain create's.
        struct stat st {};
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const mode_t mode = ::stat(m_path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~mask;
        if (::fchmod(m_fd.get(), mode) != 0) return false;
    } else {
        m_fd = unnamedFile();
        if (!m_fd) return false;
    }
    return ::ftruncate(m_fd.get(), static_cast<off_t>(size)) == 0;
}

bool StagedFile::writeAt(uint64_t offset, const void* data, size_t size) {
    if (!m_fd) return false;
    if (size >= kWriteAlone) return flush() && writeAll(m_fd.get(), data, size, offset, true);
    if (offset != m_pendingAt + m_pending.size() || m_pending.size() + size > kWriteBatch) {
        if (!flush()) return false;
        m_pendingAt = offset;
    }
    if (m_pending.capacity() < kWriteBatch) m_pending.reserve(kWriteBatch);
    const auto* p = static_cast<const char*>(data);
    m_pending.insert(m_pending.end(), p, p + size);
    return true;
}

bool StagedFile::flush() {
    const bool ok = m_pending.empty() ||
                    writeAll(m_fd.get(), m_pending.data(), m_pending.size(), m_pendingAt, true);
    m_pending.clear();
    return ok;
}

bool StagedFile::commit() {
    if (!m_fd || !flush()) return false;
    if (!m_staging.empty()) {
        if (::close(m_fd.release()) != 0 || ::rename(m_staging.c_str(), m_path.c_str()) != 0)
            return false;
        m_staging.clear();
        return true;
    }
    UniqueFd out(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    const bool ok =
        out && ::lseek(m_fd.get(), 0, SEEK_SET) == 0 && copyStream(m_fd.get(), out.get());
    m_fd = UniqueFd();
    return ok && ::close(out.release()) == 0;
}
