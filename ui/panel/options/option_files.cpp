#include "ui/panel/options/option_files.h"

#include "app/load/shell_paths.h"
#include "app/text/cp932_convert.h"

namespace options {

std::vector<OptionFile> listOptionFiles(const std::filesystem::path& programFolder,
                                        const char* subFolder) {
    std::vector<OptionFile> files;
    const std::filesystem::path folder = programFolder / subFolder;
    std::vector<std::string> names;
    listFilesByExtension(folder, "zjx", names);
    for (const std::string& name : names) {
        std::optional<std::string> path = cp932FromUtf8((folder / name).string());
        if (!path || path->size() + 1 > kRecordPathBytes) continue;
        OptionFile file;
        file.shown = std::filesystem::path(name).stem().string();
        file.path = std::move(*path);
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace options
