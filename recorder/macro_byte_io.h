#pragma once
// Little-endian byte writing and bounds-checked reading for the recorder file. Every read that
// would pass the end throws JQ::Err 100005.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class MacroByteWriter {
  public:
    void putByte(uint8_t v) { bytes.push_back(v); }
    void putInt(int32_t v);
    void putBytes(std::span<const uint8_t> data) {
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    // The text and its NUL, after its length counting the NUL.
    void putText(const std::string& text);
    std::vector<uint8_t> bytes;
};

class MacroByteReader {
  public:
    explicit MacroByteReader(std::span<const uint8_t> data) : bytes_(data) {}
    uint8_t getByte();
    int32_t getInt();
    std::vector<uint8_t> getBytes(size_t n);
    // n stored bytes as text, cut at the first NUL or at n when there is none.
    std::string getText(size_t n);
    size_t remaining() const { return bytes_.size() - at_; }
    // Throws unless n bytes remain.
    void require(size_t n) const;

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Longest name or message the reader accepts.
inline constexpr int32_t kMacroMaxTextLength = 64 * 1024;
