/*
 * Moves bytes between memory and one stdio stream, which open sets up for a single direction and
 * close ends. A load owns its stream; a store borrows that of a ReplacingFile, so while replacing_
 * is set file_ must not be passed to fclose here. Reads and writes advance position_, from which
 * remaining() is derived.
 */
#include "engine/bitmap/runtime/file_archive.h"

#include <cerrno>
#include <system_error>

#include "base/files/regular_file.h"
#include "base/files/replacing_file.h"

namespace JQ {

FileArchive::~FileArchive() {
    // An unclosed store is dropped with its new file.
    if (file_ && !replacing_) std::fclose(file_);
}

bool FileArchive::open(const std::filesystem::path& path, Mode mode) {
    // The previous file goes first, so a failed open leaves the archive closed.
    if (file_ && !replacing_) std::fclose(file_);
    file_ = nullptr;
    replacing_.reset();
    if (mode == Mode::store) {
        auto replacing = std::make_unique<files::ReplacingFile>(path);
        if (!replacing->isOpen()) return false;
        file_ = replacing->file();
        replacing_ = std::move(replacing);
        mode_ = mode;
        size_ = 0;
        position_ = 0;
        return true;
    }
    std::FILE* f = files::openRegularFile(path).release();
    if (!f) return false;
    int64_t size = 0;
    if (mode == Mode::load) {
        std::error_code ec;
        const auto s = std::filesystem::file_size(path, ec);
        if (ec) {
            // Not yet in file_, so the destructor would not close it.
            std::fclose(f);
            return false;
        }
        size = static_cast<int64_t>(s);
    }
    file_ = f;
    mode_ = mode;
    size_ = size;
    position_ = 0;
    return true;
}

size_t FileArchive::read(void* destination, size_t n) {
    if (!file_ || mode_ != Mode::load || n == 0) return 0;
    const size_t got = std::fread(destination, 1, n, file_);
    position_ += static_cast<int64_t>(got);
    return got;
}

void FileArchive::write(const void* source, size_t n) {
    if (!file_ || mode_ != Mode::store)
        throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor));
    if (n == 0) return;
    // errno may be 0 after a short write; EIO keeps the thrown code from meaning success.
    if (std::fwrite(source, 1, n, file_) != n)
        throw std::system_error(errno ? errno : EIO, std::generic_category(), "write");
    position_ += static_cast<int64_t>(n);
    if (position_ > size_) size_ = position_;
}

void FileArchive::close() {
    if (!file_) return;
    if (replacing_) {
        // Both members are emptied before the commit, so a throw leaves the archive closed and a
        // second close does nothing.
        file_ = nullptr;
        const std::unique_ptr<files::ReplacingFile> replacing = std::move(replacing_);
        if (!replacing->commit())
            throw std::system_error(replacing->error() ? replacing->error() : EIO,
                                    std::generic_category(), "close");
        return;
    }
    std::FILE* f = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(f) == 0;
    // Runs even after a failed flush, since the stream has to be released either way.
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed)
        throw std::system_error(errno ? errno : EIO, std::generic_category(), "close");
}

}  // namespace JQ
