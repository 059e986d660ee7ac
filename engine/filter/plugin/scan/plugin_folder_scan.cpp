/*
 * Searches folders for files with a wanted extension and turns each file found into entries
 * through a reader callback. The folder scan first collects the paths of all enabled folders and
 * only then reads the files one by one. One budget runs through both phases, so time and counts
 * spent on searching are gone when the reading starts. Whatever was gathered before the budget ran
 * out is still returned.
 */
#include "engine/filter/plugin/scan/plugin_folder_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Folds only A to Z, byte by byte: ".8BF" equals ".8bf", while other letters must match exactly.
// The size test comes first because std::equal reads b as far as a reaches.
bool pluginScanSameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

using PluginScanFolderId = std::pair<dev_t, ino_t>;

int32_t pluginScanFolder(const std::filesystem::path& folder, const std::string& extension,
                         std::vector<std::filesystem::path>& paths,
                         std::set<PluginScanFolderId>& visited, PluginScanBudget& budget,
                         int32_t depth) {
    // The folder is counted before it is looked at, so a path that is no folder, or one already
    // visited, also uses up one of maxFolders.
    if (!budget.enterFolder(depth)) return 0;
    struct stat st {};
    // stat follows links, so a linked folder is known by the device and inode of its target, which
    // is what the visited set compares.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    // A link back into a folder already searched would otherwise repeat it without end.
    if (!visited.insert({st.st_dev, st.st_ino}).second) return 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    int32_t added = 0;
    // An error ends this folder but keeps the files added so far. The budget is asked last, so a
    // folder read to its end does not mark the scan as cut short.
    for (; !ec && it != end && !budget.exhausted(); it.increment(ec)) {
        const std::filesystem::path& entry = it->path();
        // Kept apart from ec, which the loop tests: an entry whose type cannot be read must not
        // end the folder.
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            added += pluginScanFolder(entry, extension, paths, visited, budget, depth + 1);
            continue;
        }
        if (!pluginScanSameTextIgnoringCase(entry.extension().string(), extension)) continue;
        // Two spellings of one file are one plug-in; two files whose names differ only in case
        // are two plug-ins on this file system.
        std::filesystem::path canonical = std::filesystem::weakly_canonical(entry, typeError);
        // The path as found still lists the file, though another spelling of it would then not be
        // recognised.
        if (typeError) canonical = entry;
        if (std::find(paths.begin(), paths.end(), canonical) != paths.end()) continue;
        // Asked after the duplicate test, so a file met twice takes only one place in the budget.
        if (!budget.takeFile()) break;
        paths.push_back(canonical);
        ++added;
    }
    return added;
}

}  // namespace

// The time limit runs from construction, so a budget is made just before its scan and not kept for
// a second one.
PluginScanBudget::PluginScanBudget(const PluginScanBounds& bounds, std::stop_token stop)
    : bounds_(bounds),
      stop_(std::move(stop)),
      deadline_(std::chrono::steady_clock::now() + bounds.timeLimit) {}

bool PluginScanBudget::refuse() {
    cutShort_ = true;
    return false;
}

bool PluginScanBudget::exhausted() {
    if (stop_.stop_requested() || std::chrono::steady_clock::now() >= deadline_) {
        cutShort_ = true;
        return true;
    }
    return false;
}

// The depth limit is inclusive: with maxDepth 8 a folder at depth 8 is searched and one at depth 9
// is refused.
bool PluginScanBudget::enterFolder(int32_t depth) {
    if (exhausted()) return false;
    // With every plug-in file taken there is nothing left to look for.
    if (depth > bounds_.maxDepth || folders_ >= bounds_.maxFolders || files_ >= bounds_.maxFiles)
        return refuse();
    ++folders_;
    return true;
}

bool PluginScanBudget::takeFile() {
    if (files_ >= bounds_.maxFiles) return refuse();
    ++files_;
    return true;
}

bool PluginScanBudget::takeEntry() {
    if (entries_ >= bounds_.maxEntries) return refuse();
    ++entries_;
    return true;
}

int32_t collectFilesRecursive(const std::filesystem::path& folder, const std::string& extension,
                              std::vector<std::filesystem::path>& paths) {
    PluginScanBudget budget;
    return collectFilesRecursive(folder, extension, paths, budget);
}

int32_t collectFilesRecursive(const std::filesystem::path& folder, const std::string& extension,
                              std::vector<std::filesystem::path>& paths, PluginScanBudget& budget) {
    // The set lives for one call, so a folder listed twice is searched twice; the shared paths
    // list then keeps its files from being added again.
    std::set<PluginScanFolderId> visited;
    return pluginScanFolder(folder, extension, paths, visited, budget, 0);
}

std::vector<PluginEntry> scanPluginFolders(const std::vector<PluginFolder>& folders,
                                           const PluginEntryReader& reader) {
    PluginScanBudget budget;
    return scanPluginFolders(folders, reader, budget);
}

std::vector<PluginEntry> scanPluginFolders(const std::vector<PluginFolder>& folders,
                                           const PluginEntryReader& reader,
                                           PluginScanBudget& budget) {
    std::vector<std::filesystem::path> paths;
    for (const PluginFolder& folder : folders)
        if (folder.enabled && !folder.path.empty())
            collectFilesRecursive(folder.path, ".8bf", paths, budget);
    std::vector<PluginEntry> entries;
    if (!reader) return entries;
    for (const std::filesystem::path& path : paths) {
        // Each module is read in a runner of its own, which takes a while: time and stop
        // requests are looked at between them.
        if (budget.exhausted()) break;
        std::vector<PluginEntryText> texts = reader(path);
        for (size_t j = 0; j < texts.size(); ++j) {
            // A file may end up listed in part: the entries before the limit stay, and the
            // remaining files are not read.
            if (!budget.takeEntry()) return entries;
            entries.push_back({path, static_cast<int32_t>(j),
                               texts[j].name.empty() ? "PSPlugin" : texts[j].name,
                               texts[j].category, texts[j].layoutMask});
        }
    }
    return entries;
}
