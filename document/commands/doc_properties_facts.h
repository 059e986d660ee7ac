#pragma once
// What the properties dialog shows of a file as the file system sees it: read with statx, so the
// file is never opened (a read-only file shows its facts too), and its size in 64 bits.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

struct DocFileFacts {
    int64_t size = 0;
    std::optional<timespec> created;  // the birth time, when the file system keeps one
    timespec modified{};
    timespec accessed{};
    bool readOnly = false;  // the user's class (owner, group or others) has no write bit
    bool hidden = false;    // a name starting with a dot
};

// The facts of the file at path; none when it cannot be examined.
std::optional<DocFileFacts> readDocFileFacts(const std::string& path);

// "%.1lfKB(%lld ﾊﾞｲﾄ)" up to 0xFFFFF bytes, then MB up to 0x3FFFFFFF, then GB.
std::string fileSizeText(int64_t bytes);
// Local date and time "YYYY/MM/DD hh:mm:ss", or the date alone.
std::string localTimeText(const timespec& time, bool withTime);

// The compact form of a "/" path: the folders above the last one become "...", so
// /a/b/c/f.zjx gives /.../c/f.zjx while /a/f.zjx stays as it is. A path starting with "//"
// keeps its first component (the host) in front.
std::string shortenDisplayPath(const std::string& path);
