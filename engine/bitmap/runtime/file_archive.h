#pragma once
// Buffered file archive for loading or storing a file, the stream under JQ::WARC. Reads may
// deliver fewer bytes than asked at the end of the file; write and close failures throw
// std::system_error. A store writes a new file beside the target that replaces it only at a
// successful close(), so a failed or abandoned store leaves the old file as it was.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/files/replacing_file.h"

namespace JQ {

class FileArchive {
  public:
    enum class Mode { load, store };

    FileArchive() = default;
    ~FileArchive();
    FileArchive(const FileArchive&) = delete;
    FileArchive& operator=(const FileArchive&) = delete;

    // False when the file cannot be opened (or, for a store, no new file made beside it).
    bool open(const std::filesystem::path& path, Mode mode);
    bool isOpen() const { return file_ != nullptr; }
    bool isLoading() const { return mode_ == Mode::load; }

    // Bytes delivered; fewer than n only at the end of the file.
    size_t read(void* destination, size_t n);
    void write(const void* source, size_t n);
    // Closes the file; a store is flushed, synced and put in the target's place.
    void close();

    int64_t position() const { return position_; }
    // Size of a load archive's file when opened.
    int64_t size() const { return size_; }
    int64_t remaining() const { return size_ - position_; }

  private:
    std::FILE* file_ = nullptr;
    // The store's new file; file_ is its stream.
    std::unique_ptr<files::ReplacingFile> replacing_;
    Mode mode_ = Mode::load;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

}  // namespace JQ
