#pragma once
// Opening a file for reading without waiting on it: a named pipe, a device, a socket or a folder
// in a file's place is refused at once. A plain open of a pipe blocks until some other process
// writes to it, which would hang the program at start-up on a damaged or hostile Env folder.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace files {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file (a link is followed) for reading in binary; null, with errno set, for
// anything else (EINVAL for a path that is there but not a regular file).
UniqueFile openRegularFile(const std::filesystem::path& path);
// The same as a descriptor (close-on-exec, blocking again once open); -1 with errno set.
int openRegularFileDescriptor(const std::filesystem::path& path);

// The whole of a regular file of at most maxBytes; nullopt when it is not one, is larger or cannot
// be read.
std::optional<std::vector<uint8_t>> readRegularFile(const std::filesystem::path& path,
                                                    uint64_t maxBytes);

}  // namespace files
