#pragma once
// Paths handed over by the desktop (command line, the second instance, Open): made absolute and
// normal with links resolved, and a folder's files listed by extension.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The absolute, normal form of the path with every link that exists resolved; a path that cannot
// be resolved (a missing tail) keeps that tail as given.
std::filesystem::path normalizeShellPath(const std::filesystem::path& path);

// Appends the bare names of the folder's entries ending in "." + extension (letter case
// ignored), sorted by name; answers how many were appended (0 for a missing folder).
int32_t listFilesByExtension(const std::filesystem::path& folder, const std::string& extension,
                             std::vector<std::string>& names);
