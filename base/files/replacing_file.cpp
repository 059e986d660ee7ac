#include "base/files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/files/save_temporaries.h"

namespace files {

namespace fs = std::filesystem;

ReplacingFile::ReplacingFile(const fs::path& target) : target_(target) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (exists) {
        if (!fs::is_regular_file(status) ||
            (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
            state_ = State::refused;
            error_ = EACCES;
            return;
        }
        // Renaming over a link would put a plain file in its place.
        if (fs::is_symlink(fs::symlink_status(target, ec))) {
            const fs::path real = fs::canonical(target, ec);
            if (!ec) target_ = real;
        }
    }
    SaveTemporary made = makeSaveTemporary(target_);
    if (made.fd < 0) {
        error_ = errno;
        return;
    }
    const int fd = made.fd;
    temporary_ = made.path;
    made_ = made.made;
    // The new file keeps the target's permissions; a new target gets those of a new file.
    if (exists) fchmod(fd, static_cast<mode_t>(status.permissions() & fs::perms::all));
    // The lock lives on this duplicate until the temporary has been renamed or removed: the
    // stream below is closed before the rename. Close-on-exec, so that a program started during
    // the save does not hold the lock on after it.
    lockFd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error_ = errno;
        ::close(fd);
        fs::remove(temporary_, ec);
        releaseLock();
        return;
    }
    state_ = State::open;
}

ReplacingFile::~ReplacingFile() {
    if (state_ == State::open) discard();
    releaseLock();
}

void ReplacingFile::releaseLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void ReplacingFile::fail(int error) {
    if (error_ == 0) error_ = error ? error : EIO;
}

bool ReplacingFile::write(std::span<const uint8_t> bytes) {
    if (state_ != State::open || writeFailed_) return false;
    if (bytes.empty()) return true;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        fail(errno);
        writeFailed_ = true;
    }
    return !writeFailed_;
}

bool ReplacingFile::commit() {
    if (state_ != State::open) return false;
    errno = 0;
    bool ok = !writeFailed_ && std::fflush(file_) == 0 && !std::ferror(file_);
    if (!ok) fail(errno);
    if (ok && fsync(fileno(file_)) != 0) {
        fail(errno);
        ok = false;
    }
    if (std::fclose(file_) != 0 && ok) {
        fail(errno);
        ok = false;
    }
    file_ = nullptr;
    std::error_code ec;
    if (ok) {
        fs::rename(temporary_, target_, ec);
        if (ec) {
            fail(ec.value());
            ok = false;
        }
    }
    if (!ok) {
        fs::remove(temporary_, ec);
        releaseLock();
        state_ = State::failed;
        return false;
    }
    releaseLock();
    // The rename itself reaches the disk with the folder.
    fs::path folder = target_.parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    state_ = State::committed;
    // Temporaries of earlier saves of this file that were killed midway.
    removeLeftoverSaveTemporaries(target_, made_);
    return true;
}

void ReplacingFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    if (!temporary_.empty() && state_ == State::open) fs::remove(temporary_, ec);
    releaseLock();
    if (state_ == State::open) state_ = State::failed;
}

bool replaceFileContents(const fs::path& target, std::span<const uint8_t> bytes, int* error) {
    ReplacingFile file(target);
    const bool ok = file.write(bytes) && file.commit();
    if (error) *error = ok ? 0 : file.error();
    return ok;
}

bool replaceFileContents(const fs::path& target, std::string_view bytes, int* error) {
    return replaceFileContents(
        target, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

}  // namespace files
