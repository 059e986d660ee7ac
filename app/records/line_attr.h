#pragma once
// The line attribute record the line, fan and border tools are built with: the line width the
// caller gives, three values that start at 0, two switches that start on and three bytes that
// start at 0. Its stored form is the record's own 24-byte layout, field by field, little-endian
// (four int32, then the five bytes, then three bytes of padding written as 0).

#include <array>
#include <cstdint>
#include <span>

struct LineAttr {
    static constexpr size_t kStoredSize = 24;

    explicit LineAttr(int32_t lineWidth = 1) : width(lineWidth) {}

    int32_t width;
    std::array<int32_t, 3> values{};  // 0 until a tool sets them
    std::array<uint8_t, 2> switches{1, 1};
    std::array<uint8_t, 3> bytes{};

    // Writes the record into a block of at least kStoredSize bytes; false (block untouched)
    // when it is shorter.
    bool store(std::span<uint8_t> block) const;
    // Reads a block of at least kStoredSize bytes; false (record untouched) when it is shorter.
    bool load(std::span<const uint8_t> block);

    bool operator==(const LineAttr&) const = default;
};
