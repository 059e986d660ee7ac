#pragma once
// Little-endian reading and writing for the tone-curve state: a reader that never passes the
// end of its bytes (every read says whether it succeeded) and an appending writer.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

class ToneCurveReader {
  public:
    explicit ToneCurveReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t remaining() const { return bytes_.size() - pos_; }
    bool skip(size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }
    bool i16(int32_t& out) {
        if (remaining() < 2) return false;
        out = static_cast<int16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool i32(int32_t& out) {
        if (remaining() < 4) return false;
        out = static_cast<int32_t>(word(pos_));
        pos_ += 4;
        return true;
    }
    bool f32(float& out) {
        if (remaining() < 4) return false;
        out = std::bit_cast<float>(word(pos_));
        pos_ += 4;
        return true;
    }
    // Skips a block whose int32 length comes first; a negative length is refused.
    bool skipBlock() {
        int32_t length = 0;
        return i32(length) && length >= 0 && skip(static_cast<size_t>(length));
    }

  private:
    uint32_t word(size_t at) const {
        return static_cast<uint32_t>(bytes_[at]) | static_cast<uint32_t>(bytes_[at + 1]) << 8 |
               static_cast<uint32_t>(bytes_[at + 2]) << 16 |
               static_cast<uint32_t>(bytes_[at + 3]) << 24;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

class ToneCurveWriter {
  public:
    void i16(int32_t v) {
        const auto u = static_cast<uint16_t>(v);
        bytes.push_back(static_cast<uint8_t>(u));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }

    std::vector<uint8_t> bytes;

  private:
    void u32(uint32_t u) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(u >> shift));
    }
};
