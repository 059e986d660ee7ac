/*
 * Lists a folder's zjx files as pairs of a shown name and a CP932 path, leaves out those a record
 * could not hold, and sorts the rest by shown name.
 */
#include "ui/panel/options/option_files.h"

#include <QString>
#include <algorithm>

#include "app/load/shell_paths.h"
#include "app/text/cp932_convert.h"
#include "ui/panel/files/file_name_order.h"

namespace options {

std::vector<OptionFile> listOptionFiles(const std::filesystem::path& programFolder,
                                        const char* subFolder) {
    std::vector<OptionFile> files;
    const std::filesystem::path folder = programFolder / subFolder;
    std::vector<std::string> names;
    listFilesByExtension(folder, "zjx", names);
    for (const std::string& name : names) {
        std::optional<std::string> path = cp932FromUtf8((folder / name).string());
        // The size counts bytes, not characters, and the 1 is the closing NUL: a path of 259 bytes
        // is offered, one of 260 is skipped.
        if (!path || path->size() + 1 > kRecordPathBytes) continue;
        OptionFile file;
        // Only the last extension goes: "a.b.zjx" is shown as "a.b".
        file.shown = std::filesystem::path(name).stem().string();
        file.path = std::move(*path);
        files.push_back(std::move(file));
    }
    // The order of the panel's other file lists (texture pages, hose images), whatever the locale.
    std::stable_sort(files.begin(), files.end(), [](const OptionFile& a, const OptionFile& b) {
        return fileNameBefore(QString::fromStdString(a.shown), QString::fromStdString(b.shown));
    });
    return files;
}

}  // namespace options
