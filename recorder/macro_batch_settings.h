#pragma once
// The batch settings block kept under the batch dialog's template id: seven int32 values and
// two 260-byte NUL-terminated folders (the library's own bytes), 548 bytes little-endian. A stored
// value outside its list takes its default; a folder without its NUL refuses the whole block.

#include <cstdint>
#include <span>
#include <string>

enum class MacroBatchSource : int32_t { folder = 0, twain = 1, openDocuments = 2 };
enum class MacroBatchSave : int32_t { none = 0, keepOpen = 1, close = 2 };

// The native handler's five save forms head the output-format list; an entry above them is a
// library file type (entry - 4).
inline constexpr int32_t kBatchNativeForms = 5;

struct MacroBatchSettings {
    static constexpr int32_t kBlockSize = 548;
    static constexpr size_t kFolderBytes = 260;

    bool ignoreSave = false;
    bool ignoreOpen = false;
    MacroBatchSave saveMode = MacroBatchSave::none;
    int32_t recorder = 0;  // 0 none, n the n-th recorder of the book
    MacroBatchSource source = MacroBatchSource::folder;
    int32_t outputFormat = 2;
    int32_t inputType = 1;
    std::string sourceFolder;
    std::string outputFolder;

    // False (nothing changes) for a block of another size or a folder without its NUL.
    bool loadBlock(std::span<const uint8_t> block);
    // False for a block of another size or a folder too long for its field.
    bool saveBlock(std::span<uint8_t> block) const;
};
