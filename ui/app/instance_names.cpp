/*
 * Finds a folder only this user can enter and builds the lock and socket paths inside it. The
 * runtime folder is tried first and must be absolute, private and short enough; otherwise a folder
 * under the temporary one is created or reused. Both paths take the folder as an argument, so
 * callers must pass the same one.
 */
#include "ui/app/instance_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string instanceNamesUidSuffix() {
    return std::to_string(static_cast<unsigned long>(::getuid()));
}

// A local socket's path must fit the address (107 bytes and a NUL).
bool instanceNamesSocketFits(const std::filesystem::path& folder) {
    // With uid 1000 the name and its slash take 28 bytes, leaving 79 for the folder.
    return (folder / ("Corvane-Lumicraft-Main-" + instanceNamesUidSuffix())).native().size() < 108;
}

}  // namespace

bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat st {};
    // lstat looks at a link itself, so a link fails the folder test below.
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Mode 0700 passes; 0750 leaves 050 under the mask and fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::optional<std::filesystem::path> instanceFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::filesystem::path folder(runtime);
        if (folder.is_absolute() && isPrivateFolder(folder) && instanceNamesSocketFits(folder))
            return folder;
    }
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / ("lumicraft-" + instanceNamesUidSuffix());
    if (ec) folder = std::filesystem::path("/tmp") / ("lumicraft-" + instanceNamesUidSuffix());
    // mkdir fails on anything already there; what is there must then pass the same test.
    ::mkdir(folder.c_str(), 0700);
    if (!isPrivateFolder(folder)) return std::nullopt;
    return folder;
}

std::filesystem::path firstInstanceLockPath(const std::filesystem::path& folder) {
    return folder / ("Corvane-Lumicraft-" + instanceNamesUidSuffix() + ".lock");
}

std::filesystem::path mainInstanceSocketPath(const std::filesystem::path& folder) {
    // instanceNamesSocketFits measures this same name, so change both together.
    return folder / ("Corvane-Lumicraft-Main-" + instanceNamesUidSuffix());
}
