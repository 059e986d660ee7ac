#include "app/dialog_params/int_block_fields.h"

#include <vector>

#include "app/native/block_fields.h"

bool loadIntBlockFields(std::span<const uint8_t> block, std::span<const IntBlockField> fields) {
    // Bytes beyond the last field are ignored, so a caller that needs an exact block size has to
    // test it first, as the dialog classes do.
    if (block.size() < 4 * fields.size()) return false;
    // Values wait here until all have passed; storing each one at once would leave earlier fields
    // changed when a later one fails.
    std::vector<int32_t> read(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        read[i] = loadBlockInt(block, 4 * i);
        if (read[i] < fields[i].low || read[i] > fields[i].high) return false;
    }
    for (size_t i = 0; i < fields.size(); ++i) *fields[i].value = read[i];
    return true;
}

bool saveIntBlockFields(std::span<uint8_t> block, std::span<const int32_t> values) {
    // Tested before the first store, so a refused block is not partly written.
    if (block.size() < 4 * values.size()) return false;
    for (size_t i = 0; i < values.size(); ++i) storeBlockInt(block, 4 * i, values[i]);
    return true;
}
