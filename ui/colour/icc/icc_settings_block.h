#pragma once
// The ICC settings as one 2100-byte block: the three correction modes, the display gamma, the
// rendering intent, then four profile paths and four descriptions of 260 bytes each (monitor,
// scanner, printer, CMYK), NUL-terminated. A stored block is outside input: every string is read
// within its 260 bytes and every value out of range is brought back into it.

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct IccSettingsBlock {
    static constexpr int32_t kSize = 2100;
    static constexpr size_t kTextBytes = 260;  // a path or description with its NUL
    enum Profile : int { monitor = 0, scanner = 1, printer = 2, cmyk = 3 };

    int32_t monitorMode = 0;  // 0 none, 1 gamma, 2 ICC
    int32_t scannerMode = 0;  // 0 none, 1 ICC
    int32_t printerMode = 0;
    float gamma = 2.2f;  // 0.1 .. 9.9
    int32_t intent = 0;  // 0 perceptual, 1 relative, 2 saturation, 3 absolute
    std::array<std::string, 4> paths;
    std::array<std::string, 4> descriptions;  // CP932 bytes, as the profiles hold them

    // False (unchanged) unless exactly 2100 bytes; the values then held to their ranges (gamma
    // not finite: 2.2), the strings read up to their NUL within 260 bytes and cut as below.
    bool load(std::span<const uint8_t> block);
    // False (untouched) unless exactly 2100 bytes.
    bool save(std::span<uint8_t> block) const;
    void limit();
};

// The text cut to at most 259 bytes without splitting a two-byte CP932 character.
std::string cutIccText(const std::string& text);
