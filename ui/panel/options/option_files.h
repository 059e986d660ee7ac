#pragma once
// The texture and touch files offered by the option box: "*.zjx" in a folder beside the
// program, read once. A file is offered only when its full path converts to CP932 and fits the
// records' 260-byte path field with its NUL, so what the user picks is what the record keeps.

#include <filesystem>
#include <string>
#include <vector>

namespace options {

struct OptionFile {
    std::string shown;  // UTF-8 name without folder and extension
    std::string path;   // CP932 bytes of the full path, as the records keep it
};

inline constexpr size_t kRecordPathBytes = 260;

// The files of programFolder/subFolder by name ignoring case (file_name_order); empty for a
// missing folder.
std::vector<OptionFile> listOptionFiles(const std::filesystem::path& programFolder,
                                        const char* subFolder);

}  // namespace options
