#pragma once
// Writing a file so that the previous good file survives every failure: the bytes go to a new
// temporary file in the target's folder, which replaces the target by a rename only once it is
// complete and on the disk. A temporary that is never committed is removed, and a commit removes
// the temporaries that earlier saves of the same file left when they were killed midway. Every
// file the program keeps for the user (presets, palettes, Env files, options) is written through
// here.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>
#include <string_view>

namespace files {

class ReplacingFile {
  public:
    enum class State { open, refused, uncreatable, committed, failed };

    // Refused when the target exists but may not be written (no owner write permission) or is
    // not a regular file; uncreatable when no temporary can be made beside it. A link is
    // followed: the file it names is replaced and the link stays.
    explicit ReplacingFile(const std::filesystem::path& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    State state() const { return state_; }
    bool isOpen() const { return state_ == State::open; }
    // The temporary, open for writing (null unless open).
    std::FILE* file() const { return file_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }
    // The errno of the step that failed (0 while nothing failed): ENOSPC, EFBIG, EACCES, ...
    int error() const { return error_; }

    // Writes the bytes to the temporary; false once any write failed.
    bool write(std::span<const uint8_t> bytes);
    // Flushes, syncs and closes the temporary, then renames it over the target. False (and the
    // temporary gone, the target untouched) when any step, earlier writes included, failed.
    bool commit();
    // Drops the temporary; the target stays as it was.
    void discard();

  private:
    void fail(int error);
    void releaseLock();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    int lockFd_ = -1;  // holds the temporary's lock from its making to its rename or removal
    timespec made_{};
    State state_ = State::uncreatable;
    int error_ = 0;
    bool writeFailed_ = false;
};

// Replaces the target's contents by the bytes as a whole; false, with the target as it was,
// on any failure. `error` (when given) receives the failing step's errno.
bool replaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         int* error = nullptr);
bool replaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         int* error = nullptr);

}  // namespace files
