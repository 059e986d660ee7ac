/*
 * Moves raw byte runs and little-endian integers between memory and one owned buffer, through a
 * single position that reads and writes share. The integer calls go through read and write, so the
 * bounds and the budget are checked in one place. A default-built stream has a read budget of 0,
 * so reading back what was written needs a second stream built from bytes().
 */
#include "app/summary/property_stream.h"

#include <cstring>

namespace {
// Every byte of a stream may be read this many times over before reading stops.
constexpr uint64_t kPropertyReadsPerByte = 16;
constexpr uint64_t kPropertyReadAllowance = 65536;
}  // namespace

// The budget scales with the input: 100 bytes allow 100 * 16 + 65536 = 67136 bytes of reading.
PropertyStream::PropertyStream(std::span<const uint8_t> bytes)
    : bytes_(bytes.begin(), bytes.end()),
      readBudget_(bytes.size() * kPropertyReadsPerByte + kPropertyReadAllowance) {}

bool PropertyStream::read(void* destination, uint64_t n) {
    // A refused read leaves position, budget and destination untouched.
    if (n > remaining() || n > readBudget_) return false;
    if (n) std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    readBudget_ -= n;
    return true;
}

bool PropertyStream::peekU32(uint64_t at, uint32_t& value) {
    const uint64_t kept = position_;
    // A position past the end needs no check here: remaining() is 0 there, so the read fails.
    position_ = at;
    const bool read = readU32(value);
    position_ = kept;
    return read;
}

bool PropertyStream::readU32(uint32_t& value) {
    uint8_t b[4];
    if (!read(b, 4)) return false;
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool PropertyStream::readU16(uint16_t& value) {
    uint8_t b[2];
    if (!read(b, 2)) return false;
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool PropertyStream::write(const void* source, uint64_t n) {
    if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
    if (n) std::memcpy(bytes_.data() + position_, source, n);
    position_ += n;
    return true;
}

bool PropertyStream::writeU32(uint32_t value) {
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return write(b, 4);
}

bool PropertyStream::writeU16(uint16_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return write(b, 2);
}
