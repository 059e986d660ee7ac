#pragma once
// Writing a file so that the previous good file survives every failure: the bytes go to a new
// temporary file in the target's folder, which replaces the target by a rename only once it is
// complete. A temporary that is never committed is removed.

#include <cstdio>
#include <filesystem>

namespace platform {

class ReplacingFile {
  public:
    enum class State { open, refused, uncreatable, committed, failed };

    // Refused when the target exists but may not be written (no owner write permission) or is
    // not a regular file; uncreatable when no temporary can be made beside it.
    explicit ReplacingFile(const std::filesystem::path& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    State state() const { return state_; }
    bool isOpen() const { return state_ == State::open; }
    // The temporary, open for writing (null unless open).
    std::FILE* file() const { return file_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // Flushes, syncs and closes the temporary, then renames it over the target. False (and the
    // temporary gone, the target untouched) when any step fails.
    bool commit();
    // Drops the temporary; the target stays as it was.
    void discard();

  private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    State state_ = State::uncreatable;
};

}  // namespace platform
