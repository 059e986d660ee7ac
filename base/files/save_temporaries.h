#pragma once
// The hidden temporary a save writes beside its target, ".<name>.saving-XXXXXX" (six letters or
// digits); for a name too long for that to fit 255 bytes, its first bytes, '~' and eight hex
// digits of a hash of the whole name stand for <name>. The save keeps it locked (an exclusive
// flock) from the moment it exists until it is renamed over the target or removed, so one that
// nobody holds was left by a save that never ended (the program was killed midway). Once a later
// save of the same target has committed, such leftovers go.

#include <time.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace files {

struct SaveTemporary {
    // Open for writing and locked; the lock lasts while this descriptor or a duplicate of it is
    // open. -1 (with errno set) when none could be made.
    int fd = -1;
    std::filesystem::path path;
    // When it was made: an unheld temporary last written before this is a leftover.
    timespec made{};
};

// A new temporary in target's folder (a link is not followed here: pass the real target),
// with the permissions of a new file (0666 less the umask).
SaveTemporary makeSaveTemporary(const std::filesystem::path& target);

// The length in bytes of the path of a temporary that makeSaveTemporary makes for target: up to
// 15 bytes longer than the target's, so a target the system takes may still be too long for it.
size_t saveTemporaryPathBytes(const std::filesystem::path& target);

// Whether fileName is the name of a save temporary of the file named targetName.
bool isSaveTemporaryOf(std::string_view fileName, std::string_view targetName);

// Removes target's temporaries that no save holds and that were last written before `before`
// (our own temporary's making: a save that has just made its temporary may not have locked it
// yet). Only regular files of this user are looked at; failures are ignored.
void removeLeftoverSaveTemporaries(const std::filesystem::path& target, const timespec& before);

}  // namespace files
