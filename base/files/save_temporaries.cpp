#include "base/files/save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSavingMarker = ".saving-";
constexpr size_t kSavingSuffixLength = 6;
constexpr char kSavingLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The longest file name the file systems take, in bytes.
constexpr size_t kNameBytes = NAME_MAX;
// What a shortened name keeps after its first bytes: '~' and eight hex digits of the hash.
constexpr size_t kNameTagBytes = 9;

// FNV-1a over the whole name: two long names that share their first bytes still give their
// temporaries different heads.
uint32_t nameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// ".<name>.saving-", the part of a temporary's name before its six letters. A name too long for
// that to fit the limit keeps its first bytes (whole UTF-8 characters) and a tag of the hash of
// the whole name in their place, so the temporary can still be made and still names its target.
std::string temporaryHead(std::string_view targetName) {
    const size_t fixed = 1 + kSavingMarker.size() + kSavingSuffixLength;
    std::string name(targetName);
    if (fixed + name.size() > kNameBytes) {
        size_t keep = kNameBytes - fixed - kNameTagBytes;
        while (keep > 0 && (static_cast<uint8_t>(name[keep]) & 0xC0) == 0x80) --keep;
        char tag[kNameTagBytes + 1];
        std::snprintf(tag, sizeof tag, "~%08x", nameHash(targetName));
        name = name.substr(0, keep) + tag;
    }
    return "." + name + std::string(kSavingMarker);
}

// Whether another process holds a POSIX record lock (fcntl or lockf) on any part of the file:
// programs that lock that way are not stopped by the flock the saves take.
bool recordLocked(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    // An open-file-description probe also sees the locks of this process's other descriptors.
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return true;  // cannot tell: leave it
    return probe.l_type != F_UNLCK;
}

fs::path folderOfTarget(const fs::path& target) {
    fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool writtenBefore(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The leftover named `name` in the folder, when it is one: a regular file of ours, last written
// before `before` and held by no save, nor locked by any other program. The check and the removal
// happen under our own lock, and only while the name still leads to the file checked.
void removeIfLeftover(int folder, const std::string& name, const timespec& before) {
    int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A temporary takes its target's permissions, which may allow writing only.
    if (fd < 0) fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    const bool leftover = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                          held.st_uid == ::geteuid() && writtenBefore(held.st_mtim, before) &&
                          ::flock(fd, LOCK_EX | LOCK_NB) == 0 && !recordLocked(fd) &&
                          ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                          named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (leftover) ::unlinkat(folder, name.c_str(), 0);
    ::close(fd);
}

}  // namespace

SaveTemporary makeSaveTemporary(const fs::path& target) {
    SaveTemporary made;
    const std::string head =
        (folderOfTarget(target) / temporaryHead(target.filename().string())).string();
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

size_t saveTemporaryPathBytes(const fs::path& target) {
    const fs::path head = folderOfTarget(target) / temporaryHead(target.filename().string());
    return head.native().size() + kSavingSuffixLength;
}

bool isSaveTemporaryOf(std::string_view fileName, std::string_view targetName) {
    if (targetName.empty()) return false;
    const std::string head = temporaryHead(targetName);
    if (fileName.size() != head.size() + kSavingSuffixLength || !fileName.starts_with(head))
        return false;
    for (char c : fileName.substr(head.size()))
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
