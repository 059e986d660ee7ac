/*
 * Reads a file's size, times and attributes from the file system, and turns sizes, times and paths
 * into the short texts the properties dialog shows. A failed lookup gives no facts at all, whereas
 * a missing creation time leaves just that one field empty.
 */
#include "document/commands/doc_properties_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>

namespace {

timespec propFactsTime(const statx_timestamp& t) {
    timespec out{};
    out.tv_sec = static_cast<time_t>(t.tv_sec);
    out.tv_nsec = static_cast<long>(t.tv_nsec);
    return out;
}

// The first class that matches decides, as in the POSIX permission check: an owner without the
// write bit counts as unable to write even when group or others have it.
bool propFactsWritableByUser(const struct statx& st) {
    const uid_t uid = geteuid();
    if (st.stx_uid == uid) return (st.stx_mode & S_IWUSR) != 0;
    if (st.stx_gid == getegid()) return (st.stx_mode & S_IWGRP) != 0;
    return (st.stx_mode & S_IWOTH) != 0;
}

}  // namespace

std::optional<DocFileFacts> readDocFileFacts(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct statx st {};
    if (statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME,
              &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.stx_mode)) return std::nullopt;
    DocFileFacts facts;
    facts.size = static_cast<int64_t>(st.stx_size);
    // Some file systems report no creation time; the returned mask tells whether the field was
    // filled.
    if (st.stx_mask & STATX_BTIME) facts.created = propFactsTime(st.stx_btime);
    facts.modified = propFactsTime(st.stx_mtime);
    facts.accessed = propFactsTime(st.stx_atime);
    facts.readOnly = !propFactsWritableByUser(st);
    const std::string name = std::filesystem::path(path).filename().string();
    facts.hidden = !name.empty() && name[0] == '.';
    return facts;
}

std::string fileSizeText(int64_t bytes) {
    const auto n = static_cast<long long>(bytes);
    char text[96];
    // The limits lie one byte below 1 MB and 1 GB: 1536 bytes show as 1.5KB, 1048576 as 1.0MB.
    if (bytes <= 0xFFFFF)
        std::snprintf(text, sizeof text, "%.1lfKB(%lld ﾊﾞｲﾄ)", double(bytes) / 1024.0, n);
    else if (bytes <= 0x3FFFFFFF)
        std::snprintf(text, sizeof text, "%.1lfMB(%lld ﾊﾞｲﾄ)", double(bytes) / 1048576.0, n);
    else
        std::snprintf(text, sizeof text, "%.1lfGB(%lld ﾊﾞｲﾄ)", double(bytes) / 1073741824.0, n);
    return text;
}

std::string localTimeText(const timespec& time, bool withTime) {
    tm local{};
    if (!localtime_r(&time.tv_sec, &local)) return {};
    char text[64];
    if (!std::strftime(text, sizeof text, withTime ? "%Y/%m/%d %H:%M:%S" : "%Y/%m/%d", &local))
        return {};
    return text;
}

// Keeps the file name and its folder and puts "..." for what lies above: "/home/a/b/c.txt" becomes
// "/.../b/c.txt", while "/a/c.txt" has nothing to drop and stays. A folder path ending in "/" has
// an empty name and keeps its slash.
std::string shortenDisplayPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || !path.starts_with('/')) return path;
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    if (folder == "/") return path;
    // The folder without its trailing "/", split into its parent and its last folder.
    const std::string trimmed = folder.substr(0, folder.size() - 1);
    const size_t parentEnd = trimmed.rfind('/');
    std::string parent = trimmed.substr(0, parentEnd + 1);
    const std::string last = trimmed.substr(parentEnd + 1);
    std::string out;
    if (parent.size() > 2 && parent.starts_with("//")) {
        // A host path keeps its host in front.
        const size_t hostEnd = parent.find('/', 2);
        // For "//host/share/x/f" the parent splits into "//host" and "/share/", giving
        // "//host/.../x/f".
        out = parent.substr(0, hostEnd);
        parent = parent.substr(hostEnd);
    }
    if (parent == "/")
        out += "/";
    else if (parent == "//")
        out += "//";
    else
        out += "/.../";
    return out + last + "/" + name;
}
