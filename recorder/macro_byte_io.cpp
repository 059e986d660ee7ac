/*
 * Turns integers, bytes and text into the recorder file's byte layout and back. The writer appends
 * to a growing vector; the reader moves a position through a span it does not own, so the data
 * must outlive it.
 */
#include "recorder/macro_byte_io.h"

#include <algorithm>

#include "engine/bitmap/runtime/jq_err.h"

void MacroByteWriter::putInt(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
}

void MacroByteWriter::putText(const std::string& text) {
    // "abc" is stored as length 4, then three letters and the NUL.
    putInt(static_cast<int32_t>(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// Called before the position moves, so a failed read consumes nothing.
void MacroByteReader::require(size_t n) const {
    if (remaining() < n) JQ::throwError(JQ::errMalformed);
}

uint8_t MacroByteReader::getByte() {
    require(1);
    return bytes_[at_++];
}

int32_t MacroByteReader::getInt() {
    require(4);
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(bytes_[at_ + size_t(i)]) << (8 * i);
    at_ += 4;
    return static_cast<int32_t>(u);
}

std::vector<uint8_t> MacroByteReader::getBytes(size_t n) {
    require(n);
    std::vector<uint8_t> out(bytes_.begin() + ptrdiff_t(at_), bytes_.begin() + ptrdiff_t(at_ + n));
    at_ += n;
    return out;
}

std::string MacroByteReader::getText(size_t n) {
    require(n);
    const auto first = bytes_.begin() + ptrdiff_t(at_);
    const auto end = std::find(first, first + ptrdiff_t(n), uint8_t{0});
    // Moves past all n bytes even when a NUL cuts the text short, keeping the next field aligned.
    at_ += n;
    return std::string(first, end);
}
