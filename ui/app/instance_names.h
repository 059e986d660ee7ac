#pragma once
// Where the single-instance lock and the running instance's socket live: the user's runtime
// folder ($XDG_RUNTIME_DIR when it is a folder of this user that nobody else may enter and short
// enough for a socket address), else a
// 0700 folder of our own under the temporary folder. Both names carry the product and the uid.

#include <filesystem>
#include <optional>

// The folder, created when it is ours to create; nullopt when no safe folder can be had (an
// existing fallback folder owned by someone else, a link, or one open to others).
std::optional<std::filesystem::path> instanceFolder();

// "Corvane Lumicraft": a running instance holds this file's lock.
std::filesystem::path firstInstanceLockPath(const std::filesystem::path& folder);
// "Corvane Lumicraft Main": the running instance listens here once it is ready.
std::filesystem::path mainInstanceSocketPath(const std::filesystem::path& folder);

// True when the path is a real folder (no link) of this user with no access for group or others.
bool isPrivateFolder(const std::filesystem::path& folder);
