#pragma once
// Env files found damaged when the program reads them at start-up. A damaged file is never
// written over: it is moved aside under a new name ("<name>.damaged", "<name>.damaged.1", ...),
// the factory set is used in its place, and the main window names every such file once, with
// where it was kept, after it shows.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct DamagedEnvFile {
    std::filesystem::path file;
    std::filesystem::path keptAs;  // empty when the file could not be moved (it is left as it was)
};

// Moves the file to the first free aside name; the name taken, or empty when none could be.
std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file);

// A file that exists but did not read: moved aside and noted for the start-up message. True
// when it is out of the way, so a new file may be written under its name.
bool setDamagedEnvFileAside(const std::filesystem::path& file);
// Notes a file already moved aside (by its own store) for the start-up message.
void noteDamagedEnvFile(DamagedEnvFile damaged);

// True for a file found damaged that could not be moved aside: it is still under its own name
// and the exit writers leave it alone, so the user's bytes survive for a later repair.
bool isDamagedEnvFileInPlace(const std::filesystem::path& file);

// The files noted so far; the list is emptied, so each is told once.
std::vector<DamagedEnvFile> takeDamagedEnvFiles();
// The message naming the files and where each was kept (UTF-8).
std::string damagedEnvFilesMessage(std::span<const DamagedEnvFile> files);
