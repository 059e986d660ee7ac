// Files the probe streams through: an output written at any offset that appears at its path
// only when committed, and an input that can be read at any offset even when it is a pipe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An open file descriptor, closed with its owner.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& o) noexcept : m_fd(o.release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release();

  private:
    int m_fd = -1;
};

// Reads `size` bytes at `offset`; false on an error or a short read.
bool readAt(int fd, uint64_t offset, void* data, size_t size);

// Opens `path` for reading at any offset; a pipe or device is first copied to an unnamed
// temporary file. An invalid descriptor when it cannot be opened.
UniqueFd openRandomAccess(const char* path);

// A file of a known size, zero where nothing is written, built beside its destination so a
// failed run leaves the destination as it was (a pipe or device destination is written
// from an unnamed temporary file at commit).
class StagedFile {
  public:
    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();  // an uncommitted file is removed

    bool create(const char* path, uint64_t size);
    // Writes that follow each other are gathered and written together (a failure shows at the
    // write that sends them, at the latest at commit).
    bool writeAt(uint64_t offset, const void* data, size_t size);
    bool commit();

  private:
    void discard();
    bool flush();

    UniqueFd m_fd;
    std::vector<char> m_pending;  // bytes not yet written, from m_pendingAt on
    uint64_t m_pendingAt = 0;
    std::string m_path;     // the destination
    std::string m_staging;  // the named file beside it; empty when unnamed
};
