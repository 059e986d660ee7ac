/*
 * Copies a line attribute record to and from its fixed 24-byte block, field by field at the
 * offsets below, so the stored form does not depend on how the struct lies in memory.
 */
#include "app/records/line_attr.h"

#include <algorithm>

#include "app/native/block_fields.h"

namespace {

constexpr size_t kLineAttrValuesAt = 4;
constexpr size_t kLineAttrSwitchesAt = 16;
constexpr size_t kLineAttrBytesAt = 18;
constexpr size_t kLineAttrPaddingAt = 21;

}  // namespace

bool LineAttr::store(std::span<uint8_t> block) const {
    // Checked before the first write, so a short block stays unchanged; bytes past the 24th are
    // left alone.
    if (block.size() < kStoredSize) return false;
    storeBlockInt(block, 0, width);
    for (size_t i = 0; i < values.size(); ++i)
        storeBlockInt(block, kLineAttrValuesAt + 4 * i, values[i]);
    std::copy(switches.begin(), switches.end(), block.begin() + kLineAttrSwitchesAt);
    std::copy(bytes.begin(), bytes.end(), block.begin() + kLineAttrBytesAt);
    std::fill(block.begin() + kLineAttrPaddingAt, block.begin() + kStoredSize, uint8_t{0});
    return true;
}

// The padding is not read, and the values are taken as stored, without a range check.
bool LineAttr::load(std::span<const uint8_t> block) {
    if (block.size() < kStoredSize) return false;
    width = loadBlockInt(block, 0);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = loadBlockInt(block, kLineAttrValuesAt + 4 * i);
    std::copy_n(block.begin() + kLineAttrSwitchesAt, switches.size(), switches.begin());
    std::copy_n(block.begin() + kLineAttrBytesAt, bytes.size(), bytes.begin());
    return true;
}
