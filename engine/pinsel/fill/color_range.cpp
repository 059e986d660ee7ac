/*
 * Builds a soft mask from a layer, tile by tile, according to how far its pixels lie from a
 * reference colour or how low their opacity is. selectColorRange walks the tiles and hands each to
 * colorRangeTile, or to opacityRangeTile when the reference itself is nearly transparent. Both
 * turn differences into coverage with softRangeTest and store a tile as a single value when its
 * samples are alike.
 */
#include "engine/pinsel/fill/color_range.h"

#include <algorithm>
#include <cstdlib>

namespace JQ::Pinsel {

namespace {

// Stores the tile uniform when every sample came out alike.
void colorRangeSettle(PixBlk16& out, const uint16_t* samples) {
    const bool alike =
        std::all_of(samples, samples + kTileSamples, [&](uint16_t v) { return v == samples[0]; });
    if (alike)
        out = PixBlk16(samples[0]);
    else
        out.load(samples, 0);
}

}  // namespace

uint16_t softRangeTest(int32_t difference, int32_t tolerance, int32_t softness) {
    if (difference <= tolerance) return 0xFFFF;
    // A softness of 0 is settled by these two tests, so the division below never sees it.
    if (static_cast<int64_t>(difference) >= static_cast<int64_t>(tolerance) + softness) return 0;
    // Falls linearly from full to none. With tolerance 1000 and softness 500, a difference of 1250
    // gives -32767 + 65535 = 32768. The 64-bit product avoids overflow at large differences.
    return static_cast<uint16_t>(
        (static_cast<int64_t>(tolerance) - difference) * 0xFFFF / softness + 0xFFFF);
}

void colorRangeTile(const TileList& channels, const PixBlk16& opacity, const PixVec& reference,
                    int32_t tolerance, int32_t softness, PixBlk16& out) {
    // Components that only one side has are ignored.
    const int32_t n = std::min(channels.size(), reference.size());
    // A tile without data holds one value for all its pixels, so if opacity and channels are all
    // like that, one test settles the tile.
    bool uniform = opacity.data == nullptr;
    if (uniform && opacity.value == 0) {
        out = PixBlk16(0);
        return;
    }
    for (int32_t i = 0; uniform && i < n; ++i) uniform = channels[i].data == nullptr;
    if (uniform) {
        uint16_t v = 0xFFFF;
        for (int32_t i = 0; i < n; ++i)
            v = std::min(v, softRangeTest(std::abs(channels[i].value - reference.get(i)), tolerance,
                                          softness));
        out = PixBlk16(v);
        return;
    }
    // The smallest soft test is the one of the largest difference: one test per pixel.
    uint16_t scratch[kTileSamples];
    // alpha may point into scratch and is read again after the channel loop, so the channels need
    // a buffer of their own.
    const uint16_t* alpha = opacity.readData(scratch);
    uint16_t samples[kTileSamples];
    int32_t largest[kTileSamples];
    std::fill_n(largest, kTileSamples, 0);
    uint16_t channelScratch[kTileSamples];
    for (int32_t c = 0; c < n; ++c) {
        const uint16_t* v = channels[c].readData(channelScratch);
        const int32_t r = reference.get(c);
        for (int32_t i = 0; i < kTileSamples; ++i)
            largest[i] = std::max(largest[i], std::abs(v[i] - r));
    }
    // Fully transparent pixels are left out whatever their colour; partly transparent ones count
    // like opaque ones.
    for (int32_t i = 0; i < kTileSamples; ++i)
        samples[i] = alpha[i] == 0 ? 0 : softRangeTest(largest[i], tolerance, softness);
    colorRangeSettle(out, samples);
}

// The opacity itself serves as the difference, so the most transparent pixels are selected most
// strongly.
void opacityRangeTile(const PixBlk16& opacity, int32_t tolerance, int32_t softness, PixBlk16& out) {
    if (opacity.data == nullptr) {
        out = PixBlk16(softRangeTest(opacity.value, tolerance, softness));
        return;
    }
    uint16_t samples[kTileSamples];
    for (int32_t i = 0; i < kTileSamples; ++i)
        samples[i] = softRangeTest(opacity.data[i], tolerance, softness);
    colorRangeSettle(out, samples);
}

bool selectColorRange(FBitmap& out, FBitmap& layer, const PixVec& reference,
                      uint16_t referenceOpacity, int32_t tolerance, int32_t softness,
                      const BoundRect* clip, FBitmap::Progress* progress) {
    int32_t left = 0;
    int32_t top = 0;
    // Rounds up to the last tile touched: with a side of 64, width 130 gives tiles 0 to 2.
    int32_t right = (layer.width + kTileSide - 1) / kTileSide - 1;
    int32_t bottom = (layer.height + kTileSide - 1) / kTileSide - 1;
    if (clip) {
        // The clip chooses whole tiles, and its right and bottom edges are inclusive.
        left = floorDiv(clip->left, kTileSide);
        top = floorDiv(clip->top, kTileSide);
        right = floorDiv(clip->right, kTileSide);
        bottom = floorDiv(clip->bottom, kTileSide);
    }
    // An inverted clip counts as zero tiles, and the loops below then do not run.
    const int32_t total = std::max(0, right - left + 1) * std::max(0, bottom - top + 1);
    if (progress) progress->begin(total, nullptr);
    TileList channels;
    PixBlk16 opacity;
    PixBlk16 result;
    for (int32_t ty = top; ty <= bottom; ++ty) {
        for (int32_t tx = left; tx <= right; ++tx) {
            const IntPoint origin{tx * kTileSide, ty * kTileSide};
            if (layer.opequePlane)
                layer.opequePlane->readTile16(opacity, origin);
            else
                opacity = PixBlk16(0xFFFF);
            if (referenceOpacity > 2047) {
                layer.getTiles(channels, origin);
                colorRangeTile(channels, opacity, reference, tolerance, softness, result);
            } else {
                opacityRangeTile(opacity, tolerance, softness, result);
            }
            out.putTileChecked(result, origin, true);
            if (progress) progress->step(1);
        }
    }
    if (progress) progress->end();
    return true;
}

}  // namespace JQ::Pinsel
