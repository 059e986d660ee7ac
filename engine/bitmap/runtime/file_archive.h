#pragma once
// Buffered file archive for loading or storing a file, the stream under JQ::WARC. Reads may
// deliver fewer bytes than asked at the end of the file; write and close failures throw
// std::system_error.

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace JQ {

class FileArchive {
  public:
    enum class Mode { load, store };

    FileArchive() = default;
    ~FileArchive();
    FileArchive(const FileArchive&) = delete;
    FileArchive& operator=(const FileArchive&) = delete;

    // False when the file cannot be opened (store creates or truncates it).
    bool open(const std::filesystem::path& path, Mode mode);
    bool isOpen() const { return file_ != nullptr; }
    bool isLoading() const { return mode_ == Mode::load; }

    // Bytes delivered; fewer than n only at the end of the file.
    size_t read(void* destination, size_t n);
    void write(const void* source, size_t n);
    // Flushes a store archive and closes the file.
    void close();

    int64_t position() const { return position_; }
    // Size of a load archive's file when opened.
    int64_t size() const { return size_; }
    int64_t remaining() const { return size_ - position_; }

  private:
    std::FILE* file_ = nullptr;
    Mode mode_ = Mode::load;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

}  // namespace JQ
