/*
 * Converts batch settings to and from a block of fixed size: seven 32-bit integers, then two
 * zero-terminated folder fields. Loading is strict about the block's size and the folders but
 * lenient about the integers, which fall back to a default when out of range. Saving uses the same
 * offsets, so a change to one method must be matched in the other.
 */
#include "recorder/macro_batch_settings.h"

#include <algorithm>
#include <optional>

namespace {

// Lowest byte first, whatever the machine's own order: 2C 01 00 00 gives 300. The caller must make
// sure that four bytes follow at.
int32_t batchInt(std::span<const uint8_t> block, size_t at) {
    return int32_t(uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 |
                   uint32_t(block[at + 2]) << 16 | uint32_t(block[at + 3]) << 24);
}

void putBatchInt(std::span<uint8_t> block, size_t at, int32_t value) {
    for (size_t i = 0; i < 4; ++i) block[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

// The value when it lies in [first, last], else the default.
int32_t batchChoice(int32_t value, int32_t first, int32_t last, int32_t fallback) {
    return value >= first && value <= last ? value : fallback;
}

// Takes the bytes before the first zero and ignores the rest of the field. A field with no zero is
// refused, while one that starts with zero gives an empty folder.
std::optional<std::string> batchFolder(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    if (end == field.end()) return std::nullopt;
    return std::string(field.begin(), end);
}

// The seven integers fill bytes 0 to 27, so the first folder starts at 28; 260 bytes lie between
// it and the second.
constexpr size_t kSourceFolderAt = 28;
constexpr size_t kOutputFolderAt = 288;

}  // namespace

bool MacroBatchSettings::loadBlock(std::span<const uint8_t> block) {
    if (block.size() != size_t(kBlockSize)) return false;
    std::optional<std::string> from = batchFolder(block.subspan(kSourceFolderAt, kFolderBytes));
    std::optional<std::string> to = batchFolder(block.subspan(kOutputFolderAt, kFolderBytes));
    // Both folders are checked before any member is assigned, so a refused block leaves the
    // settings unchanged.
    if (!from || !to) return false;
    const MacroBatchSettings defaults;
    ignoreSave = batchChoice(batchInt(block, 0), 0, 1, 0) != 0;
    ignoreOpen = batchChoice(batchInt(block, 4), 0, 1, 0) != 0;
    // The range check comes before the cast, so a stored 7 becomes 0 and not an enum value without
    // a meaning.
    saveMode = MacroBatchSave(batchChoice(batchInt(block, 8), 0, 2, 0));
    recorder = batchChoice(batchInt(block, 12), 0, INT32_MAX, defaults.recorder);
    source = MacroBatchSource(batchChoice(batchInt(block, 16), 0, 2, 0));
    // The type lists are known only when the dialog opens; it checks their upper ends.
    outputFormat = batchChoice(batchInt(block, 20), 0, INT32_MAX, defaults.outputFormat);
    inputType = batchChoice(batchInt(block, 24), 0, INT32_MAX, defaults.inputType);
    sourceFolder = std::move(*from);
    outputFolder = std::move(*to);
    return true;
}

bool MacroBatchSettings::saveBlock(std::span<uint8_t> block) const {
    // A folder as long as its field is refused too, since one byte must remain for the closing
    // zero. The block is untouched when this fails.
    if (block.size() != size_t(kBlockSize) || sourceFolder.size() >= kFolderBytes ||
        outputFolder.size() >= kFolderBytes)
        return false;
    // Zeroing the whole block first supplies the zero after each folder and clears old bytes
    // behind it.
    std::fill(block.begin(), block.end(), uint8_t{0});
    putBatchInt(block, 0, ignoreSave ? 1 : 0);
    putBatchInt(block, 4, ignoreOpen ? 1 : 0);
    putBatchInt(block, 8, int32_t(saveMode));
    putBatchInt(block, 12, recorder);
    putBatchInt(block, 16, int32_t(source));
    putBatchInt(block, 20, outputFormat);
    putBatchInt(block, 24, inputType);
    std::copy(sourceFolder.begin(), sourceFolder.end(), block.begin() + kSourceFolderAt);
    std::copy(outputFolder.begin(), outputFolder.end(), block.begin() + kOutputFolderAt);
    return true;
}
