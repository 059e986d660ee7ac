/*
 * Writes a file under a temporary name beside its target and renames it into place on commit, so
 * the target keeps its old content until the new one is complete. Without a successful commit the
 * temporary file is removed. An existing target that is no regular file or lacks owner write
 * permission is refused at the start.
 */
#include "platform/files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

ReplacingFile::ReplacingFile(const fs::path& target) : target_(target) {
    std::error_code ec;
    fs::file_status status = fs::status(target, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status) ||
            (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
            state_ = State::refused;
            return;
        }
    }
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return;
    temporary_ = name.data();
    // The new file gets the target's permissions, or the usual ones of a new file.
    mode_t mode = 0666;
    if (fs::exists(status)) {
        mode = static_cast<mode_t>(status.permissions() & fs::perms::all);
    } else {
        // The mask can only be read by setting it, so it is put back at once; a mask of 022 turns
        // 0666 into 0644.
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    fchmod(fd, mode);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        fs::remove(temporary_, ec);
        return;
    }
    state_ = State::open;
}

ReplacingFile::~ReplacingFile() {
    if (state_ == State::open) discard();
}

bool ReplacingFile::commit() {
    if (state_ != State::open) return false;
    // The data is synced before the rename, so the target's name is not given to content still
    // waiting to be written.
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_) && fsync(fileno(file_)) == 0;
    // fclose runs even after a failure, as it also frees the stream.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    std::error_code ec;
    if (ok) {
        fs::rename(temporary_, target_, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temporary_, ec);
    state_ = ok ? State::committed : State::failed;
    return ok;
}

void ReplacingFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    if (!temporary_.empty()) fs::remove(temporary_, ec);
    if (state_ == State::open) state_ = State::failed;
}

}  // namespace platform
