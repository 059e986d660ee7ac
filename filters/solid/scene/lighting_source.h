#pragma once
// One lamp block of the lighting record (a lamp, the dialog's template lamp or the ambient light)
// and the record itself: the lamp table, the ambient block and a spare float. The recorder and the
// dialog store hold the record as 72 bytes per block plus 4; such blobs come from outside, so a
// load checks the size and refuses blocks whose angles are not finite.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum LightingKind : int32_t {
    kLightingSpot = 0,
    kLightingParallel = 1,
    kLightingPoint = 2,
};

struct LightingSource {
    static constexpr size_t kBytes = 72;

    int32_t number = 0;  // the lamp's index in the dialog's list
    int32_t kind = kLightingSpot;
    int32_t x = 0, y = 0, z = 500;  // dialog units
    int32_t targetX = 0, targetY = 0;
    int32_t wingAngle = 40;   // spotlight's full opening, degrees
    int32_t width = 30;       // parallel light's width, dialog units
    int32_t intensity = 100;  // percent
    std::array<uint16_t, 3> colour{0xFFFF, 0xFFFF, 0xFFFF};
    // What the engine reads: the position in pixels (posZ the height), the axis's angles and
    // the parallel light's width in pixels, derived by the dialog.
    int32_t posX = 0, posY = 0, posZ = 0;
    float tilt = 0.0f;
    float azimuth = 0.0f;
    int32_t widthPixels = 30;

    // Little-endian; the padding after the colour reads as nothing and writes as zeros.
    static LightingSource read(std::span<const uint8_t, kBytes> bytes);
    void write(std::span<uint8_t, kBytes> bytes) const;
    bool anglesFinite() const;

    friend bool operator==(const LightingSource&, const LightingSource&) = default;
};

struct LightingParams {
    static constexpr int32_t kTag = 3430;
    static constexpr float kSpare = 30.0f;
    // More blocks than this are refused: far beyond any dialog's list, and every lamp costs
    // work per pixel.
    static constexpr size_t kMaxBlocks = 4096;

    int32_t tag = kTag;
    std::vector<LightingSource> lamps;  // element 0 is the template, not a light
    LightingSource ambient;
    float spare = kSpare;

    // The dialog's reset: only the template lamp and a white ambient of 30 percent.
    static LightingParams defaults();
    int32_t size() const;
    // False, the record unchanged, unless (size - 4) is a non-zero multiple of 72, the blob holds
    // at most kMaxBlocks blocks and every block's tilt and azimuth are finite. The tag is the
    // record's own (a blob does not hold it).
    bool load(std::span<const uint8_t> blob);
    // Zero-fills the blob and writes as much of the record as fits.
    void save(std::span<uint8_t> blob) const;
};
