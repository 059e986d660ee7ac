#pragma once
// The text tool's settings as the view keeps them between uses and the text dialog edits them,
// and their 1120-byte parameter block. Face and text are CP932 bytes (lines split by CR LF);
// the block is read with every field checked against what its control can hold.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct TextToolSettings {
    static constexpr int32_t kBlockSize = 1120;
    static constexpr int32_t kFaceBytes = 32;    // NUL included
    static constexpr int32_t kTextBytes = 1024;  // NUL included
    static constexpr int32_t kMinPixels = 8, kMaxPixels = 2000;
    static constexpr int32_t kMinSpacing = -20, kMaxSpacing = 200;
    // A document may carry any resolution: above 11520 dpi the smallest size in points rounds
    // to 0 tenths, and at 1 dpi the largest is 2000 pixels' worth.
    static constexpr int32_t kMinAnyTenths = 0, kMaxAnyTenths = kMaxPixels * 720;
    // The resolution a block may name; the program writes 72.
    static constexpr int32_t kMaxBlockResolution = 100000;
    enum Unit : int32_t { unitPoints = 0, unitPixels = 1 };
    enum Destination : int32_t { toCurrentLayer = 0, toNewLayer = 1 };

    int32_t resolution = 72;  // dpi
    std::string face;         // at most 31 bytes
    int32_t tenths = 120;     // size in tenths of a point
    int32_t pixels = 12;      // resolution x tenths / 720, rounded
    int32_t lineSpacing = 0;  // percent of the size
    int32_t lineSpacingPixels = 0;
    int32_t charSpacing = 0;
    int32_t charSpacingPixels = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t antiAlias = 0;
    int32_t alignment =
        0;  // 0..2 horizontal left, centre, right; 3..5 vertical top, centre, bottom
    std::string text;
    int32_t colorChoice = 0;  // 0 "色１", 1 "色２", 2 "背景色"
    int32_t opacity = 100;    // percent
    int32_t destination = toCurrentLayer;
    int32_t unit = unitPoints;
    int32_t showActual = 0;

    bool operator==(const TextToolSettings&) const = default;

    // The view's record on its first use: "ＭＳ Ｐ明朝" at 50 tenths and 50 pixels, "文字列".
    static TextToolSettings viewDefaults();
    // Smallest and largest size in tenths at the resolution (8 and 2000 pixels, rounded).
    static int32_t minTenths(int32_t resolution);
    static int32_t maxTenths(int32_t resolution);

    // Takes the resolution and makes the size of the other unit follow the one in use.
    void setResolution(int32_t dpi);
    // The spacings in pixels from their percentages of the size in pixels (rounded).
    void completeSpacings();

    // The block of these settings (resolution always written as 72; a text of 1024 bytes or more
    // written empty).
    void save(std::span<uint8_t, kBlockSize> block) const;
    // The settings of a block, "実体表示" off, the size of the unit not in use following the one
    // in use at the block's resolution; none when a field cannot be what its control holds at
    // any resolution.
    static std::optional<TextToolSettings> load(std::span<const uint8_t> block);
};

// a x b / c rounded half away from zero, in 64 bits; -1 for c = 0 or a result beyond 32 bits.
int32_t mulDivRound(int32_t a, int32_t b, int32_t c);
