/*
 * Moves through fixed-layout parameter blocks and copies path text into fixed fields. The writer
 * and the reader hold just a pointer and an offset and check no bounds, so acceptBlock has to pass
 * before a reader walks a block, and a writer's buffer must have room for the full size.
 * beginBlock puts size and tool id where blockDeclaredSize and blockToolId look for them.
 */
#include "tools/params/cmd/param_block.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

namespace {

bool blockIsCp932Lead(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

size_t cp932Prefix(const char* text, size_t length, size_t limit) {
    size_t at = 0;
    while (at < length) {
        // A lead byte at the very end of the text has no partner and counts as a single byte.
        const bool pair = blockIsCp932Lead(static_cast<uint8_t>(text[at])) && at + 1 < length;
        const size_t step = pair ? 2 : 1;
        // With a limit of 259 and a pair starting at 258, 258 + 2 is over the limit, so the prefix
        // ends at 258.
        if (at + step > limit) break;
        at += step;
    }
    return at;
}

int32_t copyPathField(PathField& field, const char* text, size_t length) {
    // Clearing all 260 bytes supplies the closing NUL and removes old text behind a shorter path.
    // The text must therefore not point into this same field.
    field.fill(0);
    if (!text) return 1;
    const size_t untilNul = static_cast<size_t>(std::find(text, text + length, '\0') - text);
    const size_t n = cp932Prefix(text, untilNul, kPathFieldSize - 1);
    std::memcpy(field.data(), text, n);
    return static_cast<int32_t>(n + 1);
}

int32_t copyPathField(PathField& field, const char* text) {
    return copyPathField(field, text, text ? std::strlen(text) : 0);
}

BlockWriter& BlockWriter::int32(int32_t v) {
    storeLE32(p_ + at_, static_cast<uint32_t>(v));
    at_ += 4;
    return *this;
}

BlockWriter& BlockWriter::byte(uint8_t v) {
    p_[at_++] = v;
    return *this;
}

BlockWriter& BlockWriter::path(const PathField& field) {
    std::memcpy(p_ + at_, field.data(), kPathFieldSize);
    at_ += kPathFieldSize;
    return *this;
}

int32_t BlockReader::int32() {
    const auto v = static_cast<int32_t>(loadLE32(p_ + at_));
    at_ += 4;
    return v;
}

uint8_t BlockReader::byte() {
    return p_[at_++];
}

void BlockReader::path(PathField& field) {
    copyPathField(field, reinterpret_cast<const char*>(p_ + at_), kPathFieldSize);
    at_ += kPathFieldSize;
}

int32_t blockDeclaredSize(const uint8_t* block) {
    return static_cast<int32_t>(loadLE32(block));
}

int32_t blockToolId(const uint8_t* block) {
    return static_cast<int32_t>(loadLE32(block + 4));
}

bool acceptBlock(const uint8_t* block, size_t available, int32_t toolId, int32_t size) {
    if (!block || available < 8) return false;
    const int32_t declared = blockDeclaredSize(block);
    return blockToolId(block) == toolId && declared == size &&
           static_cast<size_t>(declared) <= available;
}

BlockWriter beginBlock(uint8_t* out, int32_t toolId, int32_t size) {
    BlockWriter w(out);
    w.int32(size).int32(toolId);
    return w;
}

}  // namespace JQ
