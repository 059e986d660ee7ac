#pragma once
// The lock that makes one process the running instance: an flock on a file of the user's
// private folder, tested and taken in one step and held as long as the object (normally the
// process) lives. The kernel drops it when the process ends, however it ends.

#include <filesystem>
#include <optional>

class InstanceLock {
  public:
    // The lock, or nullopt when another holder has it (or the file cannot be opened).
    static std::optional<InstanceLock> tryTake(const std::filesystem::path& path);
    InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    ~InstanceLock();

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};
