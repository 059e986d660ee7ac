#include "base/files/save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

namespace files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSavingMarker = ".saving-";
constexpr size_t kSavingSuffixLength = 6;
constexpr char kSavingLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

fs::path folderOfTarget(const fs::path& target) {
    fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool writtenBefore(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The leftover named `name` in the folder, when it is one: a regular file of ours, last written
// before `before` and held by no save. The check and the removal happen under our own lock, and
// only while the name still leads to the file checked.
void removeIfLeftover(int folder, const std::string& name, const timespec& before) {
    int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A temporary takes its target's permissions, which may allow writing only.
    if (fd < 0) fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    const bool leftover = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                          held.st_uid == ::geteuid() && writtenBefore(held.st_mtim, before) &&
                          ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                          ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                          named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (leftover) ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

}  // namespace

SaveTemporary makeSaveTemporary(const fs::path& target) {
    SaveTemporary made;
    const std::string head =
        (folderOfTarget(target) / ("." + target.filename().string() + std::string(kSavingMarker)))
            .string();
    // Made by the kernel with 0666 less the umask, as any new file: the umask is never touched,
    // which another thread making a file at the same time would feel.
    std::random_device seed;
    std::mt19937 pick(seed());
    std::uniform_int_distribution<size_t> letter(0, sizeof kSavingLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = head;
        for (size_t i = 0; i < kSavingSuffixLength; ++i) name += kSavingLetters[letter(pick)];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return made;
        }
        // Held from the start. A file system without locks leaves it unheld: the save goes on,
        // and a later save cannot take the lock either, so it leaves the temporary alone.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::unlink(name.c_str());
            ::close(fd);
            errno = error;
            return made;
        }
        made.fd = fd;
        made.path = name;
        made.made = st.st_mtim;
        return made;
    }
    errno = EEXIST;
    return made;
}

bool isSaveTemporaryOf(std::string_view fileName, std::string_view targetName) {
    const size_t head = 1 + targetName.size() + kSavingMarker.size();
    if (targetName.empty() || fileName.size() != head + kSavingSuffixLength) return false;
    if (fileName[0] != '.' || fileName.substr(1, targetName.size()) != targetName ||
        fileName.substr(1 + targetName.size(), kSavingMarker.size()) != kSavingMarker)
        return false;
    for (char c : fileName.substr(head))
        if (std::string_view(kSavingLetters).find(c) == std::string_view::npos) return false;
    return true;
}

void removeLeftoverSaveTemporaries(const fs::path& target, const timespec& before) {
    const std::string targetName = target.filename().string();
    const int folder = ::open(folderOfTarget(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(listing))
        if (isSaveTemporaryOf(entry->d_name, targetName)) found.emplace_back(entry->d_name);
    for (const std::string& name : found) removeIfLeftover(::dirfd(listing), name, before);
    ::closedir(listing);
}

}  // namespace files
