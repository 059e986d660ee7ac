#pragma once
// The image-filter plug-ins of a list of folders: the .8bf files below each enabled folder, depth
// first, each file loaded once, and one entry per filter the file offers. Nothing here shows
// anything; the application keeps the list and turns it into menu commands.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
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

// How far one scan may go. A plug-in folder set to the root folder or to /proc would otherwise
// walk the whole machine; the defaults leave room for any real plug-in collection.
struct PluginScanBounds {
    int32_t maxDepth = 8;       // folder levels searched below a plug-in folder
    int32_t maxFolders = 4096;  // folders opened in the whole scan
    int32_t maxFiles = 700;     // plug-in files collected (the menu reaches 700 entries)
    int32_t maxEntries = 700;   // filter entries listed
    std::chrono::milliseconds timeLimit{10000};  // the whole scan, modules read included
};

// What is left of the bounds while one scan runs; shared by its folders. A stop request (the
// program ending, a new scan) counts as running out.
class PluginScanBudget {
  public:
    explicit PluginScanBudget(const PluginScanBounds& bounds = {}, std::stop_token stop = {});
    // Whether a folder at this depth (0: the plug-in folder itself) may be searched.
    bool enterFolder(int32_t depth);
    // Whether one more plug-in file may be collected.
    bool takeFile();
    // Whether one more filter entry may be listed.
    bool takeEntry();
    // Out of time or asked to stop: nothing more is searched or read.
    bool exhausted();
    // Some bound ended the scan before everything was seen.
    bool cutShort() const { return cutShort_; }

  private:
    bool refuse();
    PluginScanBounds bounds_;
    std::stop_token stop_;
    std::chrono::steady_clock::time_point deadline_;
    int32_t folders_ = 0, files_ = 0, entries_ = 0;
    bool cutShort_ = false;
};

// Appends the files below the folder whose extension (with its dot) equals the wanted one,
// ignoring case, depth first in the order the file system gives; answers how many were added.
// A file already in the list under the same canonical path is not added again; a folder reached
// again (through a link) is not searched again.
// The search stays within the budget (the default bounds when none is given).
int32_t collectFilesRecursive(const std::filesystem::path& folder, const std::string& extension,
                              std::vector<std::filesystem::path>& paths);
int32_t collectFilesRecursive(const std::filesystem::path& folder, const std::string& extension,
                              std::vector<std::filesystem::path>& paths, PluginScanBudget& budget);

// The plug-in list of the enabled folders, in folder order then file order; what the budget
// allowed when it runs out.
std::vector<PluginEntry> scanPluginFolders(const std::vector<PluginFolder>& folders,
                                           const PluginEntryReader& reader);
std::vector<PluginEntry> scanPluginFolders(const std::vector<PluginFolder>& folders,
                                           const PluginEntryReader& reader,
                                           PluginScanBudget& budget);
