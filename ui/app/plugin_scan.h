#pragma once
// The image-filter plug-ins of the user's two plug-in folders (each only when enabled), collected
// once at start-up. An entry's place in the list is its menu identity: entry j has the command
// id 35201 + j.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CZudRegist;

inline constexpr int32_t kFirstPluginCommand = 35201;

struct PluginEntry {
    std::filesystem::path path;  // the .8bf file
    int32_t index = 0;           // the entry's index among the file's filter entries
    std::string name;            // "PSPlugin" when the entry has none
    std::string category;
};

// The name and category texts of one filter entry of a plug-in file.
struct PluginEntryText {
    std::string name;
    std::string category;
};
// Loads a plug-in file and answers its filter entries; none for a file that cannot be loaded.
using PluginEntryReader = std::function<std::vector<PluginEntryText>(const std::filesystem::path&)>;

// Appends the files below the folder whose extension (with its dot) equals the wanted one,
// ignoring case, depth first in the order the file system gives; answers how many were added.
// A file already in the list under the same canonical path is not added again; a folder reached
// again (through a link) is not searched again.
int32_t collectFilesRecursive(const std::filesystem::path& folder, const std::string& extension,
                              std::vector<std::filesystem::path>& paths);

// The plug-in list of the preferences' enabled folders, in list order.
std::vector<PluginEntry> scanPlugins(const CZudRegist& regist, const PluginEntryReader& reader);
