#pragma once
// The byte stream a property set is written to and read from: a growing buffer with a position
// that may be moved anywhere (writes past the end fill the gap with zeros). Reads are exact and
// bounded by the bytes present and by a total budget, so that entries pointing at the same bytes
// again and again cannot make a small stream cost without end.

#include <cstdint>
#include <span>
#include <vector>

class PropertyStream {
  public:
    PropertyStream() = default;
    // A copy of the bytes, to read.
    explicit PropertyStream(std::span<const uint8_t> bytes);

    bool read(void* destination, uint64_t n);
    // A 32-bit value at a position, without moving; it costs the budget like a read, so that
    // measuring a value again and again is bounded too.
    bool peekU32(uint64_t at, uint32_t& value);
    bool readU32(uint32_t& value);
    bool readU16(uint16_t& value);
    bool write(const void* source, uint64_t n);
    bool writeU32(uint32_t value);
    bool writeU16(uint16_t value);

    uint64_t position() const { return position_; }
    void seek(uint64_t position) { position_ = position; }
    uint64_t size() const { return bytes_.size(); }
    // Bytes from the position to the end (0 past the end).
    uint64_t remaining() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }
    // Bytes that reads from the position may still deliver.
    uint64_t readable() const { return remaining() < readBudget_ ? remaining() : readBudget_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
    uint64_t readBudget_ = 0;  // bytes that reads may still deliver
};
