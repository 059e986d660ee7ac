#include "base/files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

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
    fs::path folder = target_.parent_path();
    if (folder.empty()) folder = ".";
    const std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    temporary_ = name.data();
    // The new file gets the target's permissions, or the usual ones of a new file.
    mode_t mode = 0666;
    if (exists) {
        mode = static_cast<mode_t>(status.permissions() & fs::perms::all);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    fchmod(fd, mode);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error_ = errno;
        ::close(fd);
        fs::remove(temporary_, ec);
        return;
    }
    state_ = State::open;
}

ReplacingFile::~ReplacingFile() {
    if (state_ == State::open) discard();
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
        state_ = State::failed;
        return false;
    }
    // The rename itself reaches the disk with the folder.
    fs::path folder = target_.parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    state_ = State::committed;
    return true;
}

void ReplacingFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    if (!temporary_.empty() && state_ == State::open) fs::remove(temporary_, ec);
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
