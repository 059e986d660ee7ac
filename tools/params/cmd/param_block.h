#pragma once
// Reading and writing a tool's fixed parameter block: {int32 size, int32 tool id, option fields},
// little-endian, the fields one after another. Bytes a layout leaves as padding are skipped, not
// written or read. The block's length is checked once up front (acceptBlock), so the cursors
// only walk within it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace JQ {

// Texture and touch paths: CP932 bytes in a 260-byte field, always NUL-terminated.
constexpr size_t kPathFieldSize = 260;
using PathField = std::array<char, kPathFieldSize>;

// The longest prefix of text[0..length) that fits in limit bytes without cutting a CP932
// double-byte character apart.
size_t cp932Prefix(const char* text, size_t length, size_t limit);

// Copies the text up to its NUL (or length bytes), cut to at most 259 bytes, and a NUL;
// returns the bytes written with the NUL. A null text empties the field.
int32_t copyPathField(PathField& field, const char* text, size_t length);
int32_t copyPathField(PathField& field, const char* text);

class BlockWriter {
  public:
    explicit BlockWriter(uint8_t* block) : p_(block) {}
    BlockWriter& int32(int32_t v);
    BlockWriter& byte(uint8_t v);
    BlockWriter& path(const PathField& field);
    // Leaves n bytes as they are.
    BlockWriter& skip(size_t n) {
        at_ += n;
        return *this;
    }
    size_t offset() const { return at_; }

  private:
    uint8_t* p_;
    size_t at_ = 0;
};

class BlockReader {
  public:
    explicit BlockReader(const uint8_t* block) : p_(block) {}
    int32_t int32();
    uint8_t byte();
    // The field's text up to its NUL; one without NUL is cut as copyPathField cuts.
    void path(PathField& field);
    BlockReader& skip(size_t n) {
        at_ += n;
        return *this;
    }
    size_t offset() const { return at_; }

  private:
    const uint8_t* p_;
    size_t at_ = 0;
};

// The block's own header: its size and tool id.
int32_t blockDeclaredSize(const uint8_t* block);
int32_t blockToolId(const uint8_t* block);

// Whether the block is one of this tool's: not null, at least 8 bytes available, the tool id and
// the exact size as expected, and no more declared than available.
bool acceptBlock(const uint8_t* block, size_t available, int32_t toolId, int32_t size);

// Writes the header and returns a writer placed at the first option field.
BlockWriter beginBlock(uint8_t* out, int32_t toolId, int32_t size);

}  // namespace JQ
