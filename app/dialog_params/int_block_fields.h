#pragma once
// The blocks of the small dialogs: 32-bit little-endian ints, one per field, in field order, each
// with the range the dialog's control can hold. A block of another size, or one with any value
// outside its range, did not come from the dialog and is refused whole.

#include <cstdint>
#include <span>

struct IntBlockField {
    int32_t* value;
    int32_t low;
    int32_t high;
};

// Reads the fields from the block's start (at least 4 bytes each); false, with every field as it
// was, when a value is out of its range or the block is too short.
bool loadIntBlockFields(std::span<const uint8_t> block, std::span<const IntBlockField> fields);
// Writes the values from the block's start; false when the block is too short.
bool saveIntBlockFields(std::span<uint8_t> block, std::span<const int32_t> values);
