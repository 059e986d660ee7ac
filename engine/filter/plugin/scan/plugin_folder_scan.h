#pragma once
// The image-filter plug-ins of a list of folders: the .8bf files below each enabled folder, depth
// first, each file loaded once, and one entry per filter the file offers. Nothing here shows
// anything; the application keeps the list and turns it into menu commands.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct PluginEntry {
    std::filesystem::path path;  // the .8bf file
    int32_t index = 0;           // the entry's index among the file's filter entries
    std::string name;            // "PSPlugin" when the entry has none
    std::string category;
    int32_t layoutMask = 0;  // the channel layouts the entry accepts (grey 0x02, RGB 0x04, ...)
};

// The name, category and layout mask of one filter entry of a plug-in file.
struct PluginEntryText {
    std::string name;
    std::string category;
    int32_t layoutMask = 0;
};
// Loads a plug-in file and answers its filter entries; none for a file that cannot be loaded.
using PluginEntryReader = std::function<std::vector<PluginEntryText>(const std::filesystem::path&)>;

// One plug-in folder of the preferences; a disabled or unnamed folder is not searched.
struct PluginFolder {
    bool enabled = false;
    std::filesystem::path path;
};

// Appends the files below the folder whose extension (with its dot) equals the wanted one,
// ignoring case, depth first in the order the file system gives; answers how many were added.
// A file already in the list under the same canonical path is not added again; a folder reached
// again (through a link) is not searched again.
int32_t collectFilesRecursive(const std::filesystem::path& folder, const std::string& extension,
                              std::vector<std::filesystem::path>& paths);

// The plug-in list of the enabled folders, in folder order then file order.
std::vector<PluginEntry> scanPluginFolders(const std::vector<PluginFolder>& folders,
                                           const PluginEntryReader& reader);
