/*
 * Lays a layer's channel tiles onto a target's tiles in place, whatever the two colour layouts.
 * Codes below 1024 go to a kernel that takes one channel at a time, the others to a kernel that
 * takes the three RGB tiles together. Normal mode, or an empty area below, comes down to a masked
 * copy; other modes blend into separate tiles and then mix target, layer and blend by the two
 * coverages. The target's tiles serve as the lower input until that final mix, so they must not be
 * changed earlier.
 */
#include "engine/tree/composite/layer_composite.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/color/tiles/tile_color_convert.h"
#include "engine/tree/blend/blend_channel_tile.h"
#include "engine/tree/blend/blend_rgb_tiles.h"

namespace JQ {

namespace {

// Colour kinds of a format (PlaneFormat::colorKind).
constexpr int32_t kKindNone = 0;
constexpr int32_t kKindGrey = 1;
constexpr int32_t kKindRGB = 2;
constexpr int32_t kKindCMYK = 3;
constexpr int32_t kKindOther = 4;

// The mode weighted by the share mask; the blending modes use the two coverages instead.
constexpr int32_t kModeNormal = 1;

bool layerBlendsIntoKind(int32_t kind) {
    return kind != kKindNone && kind != kKindOther;
}

// Only appends, so a target longer than its format keeps its extra tiles. The loops that follow
// stop at the shorter list, so without padding a short target would lose channels of the layer.
void padLayerTarget(TileList& list, const FColorList& format) {
    while (list.size() < format.size()) list.append(PixBlk16::emptyTile());
}

// The source's tiles in the target's layout (through RGB).
TileList convertedForTarget(const TileList& source, const FColorList& sourceFormat,
                            const FColorList& targetFormat) {
    RgbTiles rgb;
    setRGBFromChannels(rgb, source, sourceFormat);
    TileList converted;
    setChannelsFromRGB(converted, targetFormat, rgb);
    return converted;
}

// Finishing rule of one channel: lower, upper and blended mixed by the two coverages.
void finishLayerChannel(PixBlk16& target, const PixBlk16& upper, const PixBlk16& blended,
                        const PixBlk16& below, const PixBlk16& layer) {
    // target is passed both as the destination and as the lower colour.
    target.composite(target, upper, blended, below, layer);
}

void copyLayerUnderMask(TileList& target, const FColorList& targetFormat, const TileList& source,
                        const FColorList& sourceFormat, const PixBlk16& mask) {
    // The curve rewrites samples, so it is applied to a copy and the caller's mask keeps its
    // values.
    PixBlk16 weight(mask);
    if (targetFormat.colorKind() == kKindCMYK) applyCmykMaskCurve(weight);
    const bool sameKind = sourceFormat.colorKind() == targetFormat.colorKind();
    const TileList converted =
        sameKind ? TileList() : convertedForTarget(source, sourceFormat, targetFormat);
    const TileList& from = sameKind ? source : converted;
    // A target kind with no conversion from RGB leaves the converted list empty, so n is 0 and the
    // target's samples stay as they were.
    const int32_t n = std::min(from.size(), target.size());
    for (int32_t i = 0; i < n; ++i) target[i].maskedMix(from[i], weight);
}

// Blend through RGB into any target layout: both sides to RGB, blended there, and the blended
// and source colours brought back to the target's channels for the finishing rule.
template <typename BlendRGB>
void blendThroughRGB(TileList& target, const FColorList& targetFormat, const TileList& source,
                     const FColorList& sourceFormat, const PixBlk16& below, const PixBlk16& layer,
                     BlendRGB blend) {
    // The layer makes this trip even when its layout equals the target's, so a CMYK layer over
    // CMYK is also mixed from channels rebuilt out of RGB.
    RgbTiles lower, upper;
    setRGBFromChannels(lower, target, targetFormat);
    setRGBFromChannels(upper, source, sourceFormat);
    RgbTiles blended = lower;  // a mode that keeps the lower colour leaves these as they are
    blend(blended, lower, upper);
    TileList blendedChannels, upperChannels;
    setChannelsFromRGB(blendedChannels, targetFormat, blended);
    setChannelsFromRGB(upperChannels, targetFormat, upper);
    const int32_t n = std::min(
        {target.size(), blendedChannels.size(), upperChannels.size(), targetFormat.size()});
    for (int32_t i = 0; i < n; ++i)
        finishLayerChannel(target[i], upperChannels[i], blendedChannels[i], below, layer);
}

// Raises a coverage to the power 1.6 on the 0..65535 scale, with rounding. The ends stay fixed and
// the middle drops: 32768 becomes 21619. There is an entry for every 16-bit value, so lookups need
// no range check.
const std::array<uint16_t, 65536>& cmykCurveTable() {
    static const std::array<uint16_t, 65536> curve = [] {
        std::array<uint16_t, 65536> c{};
        for (int i = 0; i < 65536; ++i)
            c[i] = static_cast<uint16_t>(
                std::floor(std::pow(i * (1.0 / 65535.0), 1.6) * 65535.0 + 0.5));
        return c;
    }();
    return curve;
}

}  // namespace

uint16_t cmykMaskCurve(uint16_t v) {
    return cmykCurveTable()[v];
}

void applyCmykMaskCurve(PixBlk16& mask) {
    const auto& curve = cmykCurveTable();
    // A uniform mask takes one lookup and stays uniform.
    if (!mask.hasBlock()) {
        mask.setUniform(curve[mask.value]);
        return;
    }
    // Tiles can share a block, so the samples are made this tile's own before they are
    // overwritten.
    uint16_t* samples = mask.unsharedData();
    for (int i = 0; i < kTileSamples; ++i) samples[i] = curve[samples[i]];
    mask.dirty = 1;
}

// The order of the early exits matters. An empty source or an unsupported target kind leaves the
// target entirely alone, while zero layer coverage is tested only after padding, so the target may
// still gain empty tiles. Normal mode leaves before the coverages are looked at.
void blendLayerTiles(TileList& target, const FColorList& targetFormat, const TileList& source,
                     const FColorList& sourceFormat, const PixBlk16& share,
                     ChannelBlendKernel kernel, int32_t mode, const PixBlk16& belowCoverage,
                     const PixBlk16& layerCoverage) {
    if (source.size() == 0) return;
    // No conversion makes channel tiles for such a target, so there is nothing to blend with.
    if (mode != kModeNormal && !layerBlendsIntoKind(targetFormat.colorKind())) return;
    padLayerTarget(target, targetFormat);

    if (mode == kModeNormal) {
        copyLayerUnderMask(target, targetFormat, source, sourceFormat, share);
        return;
    }
    if (layerCoverage.isUniform(0)) return;
    // share plays no part in this copy. For a CMYK target the mask curve keeps 65535 at 65535, so
    // the copy remains full there too.
    if (belowCoverage.isUniform(0)) {
        // Nothing lies below: the layer is copied in full.
        copyLayerUnderMask(target, targetFormat, source, sourceFormat, PixBlk16(0xFFFF));
        return;
    }

    const int32_t targetKind = targetFormat.colorKind();
    if (targetKind == kKindGrey || targetKind == kKindRGB) {
        const bool sameKind = sourceFormat.colorKind() == targetKind;
        // A grey layer over an RGB target, for instance, becomes three tiles here, one for each
        // target channel.
        const TileList converted =
            sameKind ? TileList() : convertedForTarget(source, sourceFormat, targetFormat);
        const TileList& upper = sameKind ? source : converted;
        const int32_t n = std::min(upper.size(), target.size());
        for (int32_t i = 0; i < n; ++i) {
            // Starts as a copy of the lower tile because the kernel leaves its out alone for mode
            // 0 and unknown codes; the blend is then the lower colour.
            PixBlk16 blended(target[i]);
            kernel(blended, target[i], upper[i], mode);
            finishLayerChannel(target[i], upper[i], blended, belowCoverage, layerCoverage);
        }
        return;
    }
    // What remains is a CMYK target: the kernel runs on red, green and blue, not on the ink
    // channels.
    blendThroughRGB(target, targetFormat, source, sourceFormat, belowCoverage, layerCoverage,
                    [&](RgbTiles& out, const RgbTiles& lower, const RgbTiles& upper) {
                        kernel(out.r, lower.r, upper.r, mode);
                        kernel(out.g, lower.g, upper.g, mode);
                        kernel(out.b, lower.b, upper.b, mode);
                    });
}

void blendLayerTilesRGB(TileList& target, const FColorList& targetFormat, const TileList& source,
                        const FColorList& sourceFormat, const PixBlk16& /*share*/,
                        RGBBlendKernel kernel, int32_t mode, const PixBlk16& belowCoverage,
                        const PixBlk16& layerCoverage) {
    // Tested before any padding, so here an uncovered layer leaves even the length of the target
    // list unchanged.
    if (layerCoverage.isUniform(0)) return;
    if (!layerBlendsIntoKind(targetFormat.colorKind())) return;
    if (belowCoverage.isUniform(0)) {
        // The null kernel is never called, since normal mode returns from blendLayerTiles before
        // its kernel is used.
        blendLayerTiles(target, targetFormat, source, sourceFormat, PixBlk16(0xFFFF), nullptr,
                        kModeNormal, belowCoverage, layerCoverage);
        return;
    }
    if (source.size() == 0) return;
    padLayerTarget(target, targetFormat);

    // The direct route indexes tiles 0 to 2, so both lists must hold exactly three. An RGB list of
    // another length goes through setRGBFromChannels, which replaces it with zeros.
    if (targetFormat.colorKind() == kKindRGB && sourceFormat.colorKind() == kKindRGB &&
        target.size() == 3 && source.size() == 3) {
        // The results need tiles of their own: each blended channel may depend on all three lower
        // channels, and the finishing mix still needs the unblended target.
        PixBlk16 r(target[0]), g(target[1]), b(target[2]);
        kernel(r, g, b, target[0], target[1], target[2], source[0], source[1], source[2], mode);
        finishLayerChannel(target[0], source[0], r, belowCoverage, layerCoverage);
        finishLayerChannel(target[1], source[1], g, belowCoverage, layerCoverage);
        finishLayerChannel(target[2], source[2], b, belowCoverage, layerCoverage);
        return;
    }
    blendThroughRGB(target, targetFormat, source, sourceFormat, belowCoverage, layerCoverage,
                    [&](RgbTiles& out, const RgbTiles& lower, const RgbTiles& upper) {
                        kernel(out.r, out.g, out.b, lower.r, lower.g, lower.b, upper.r, upper.g,
                               upper.b, mode);
                    });
}

void composite(TileList& target, const FColorList& targetFormat, const TileList& source,
               const FColorList& sourceFormat, const PixBlk16& share, int32_t mode,
               const PixBlk16& belowCoverage, const PixBlk16& layerCoverage) {
    // An empty share settles only normal mode; the other modes do not read it.
    if (mode == kModeNormal && share.isUniform(0)) return;
    // Unknown codes below 1024, negative ones included, also come this way and blend to the lower
    // colour, but the finishing mix still runs on them.
    if (mode < 1024) {
        blendLayerTiles(target, targetFormat, source, sourceFormat, share, blendChannelTile, mode,
                        belowCoverage, layerCoverage);
        return;
    }
    blendLayerTilesRGB(target, targetFormat, source, sourceFormat, share, blendRGBTiles, mode,
                       belowCoverage, layerCoverage);
}

// The format's kind decides how the list is read. A list of the wrong length gives zeros in all
// three tiles, while a kind without an RGB reading leaves rgb as the caller had it.
void setRGBFromChannels(RgbTiles& rgb, const TileList& channels, const FColorList& format) {
    switch (format.colorKind()) {
        case kKindGrey:
            if (channels.size() >= 1) {
                // One grey tile stands for all three colours, and tiles after the first are
                // ignored.
                rgb.r = rgb.g = rgb.b = channels[0];
            } else {
                rgb.reset(0, 0, 0);
            }
            return;
        case kKindRGB:
            if (channels.size() == 3) {
                rgb.r = channels[0];
                rgb.g = channels[1];
                rgb.b = channels[2];
            } else {
                rgb.reset(0, 0, 0);
            }
            return;
        case kKindCMYK:
            if (channels.size() == 4) {
                cmykToRgbTiles(channels[0], channels[1], channels[2], channels[3], rgb.r, rgb.g,
                               rgb.b);
            } else {
                rgb.reset(0, 0, 0);
            }
            return;
        default:
            return;
    }
}

// Replaces the list with exactly the channels of the format: one for grey, three for RGB, four for
// CMYK. Other kinds leave the list as it was, which callers see as an empty list when they pass a
// new one.
void setChannelsFromRGB(TileList& channels, const FColorList& format, const RgbTiles& rgb) {
    const RgbTiles from(rgb);  // rgb may share the list's tiles
    switch (format.colorKind()) {
        case kKindGrey: {
            PixBlk16 grey;
            grey.setGrayFromRGB(from.r, from.g, from.b);
            channels.resize(0);
            channels.append(grey);
            return;
        }
        case kKindRGB:
            channels.resize(0);
            channels.append(from.r);
            channels.append(from.g);
            channels.append(from.b);
            return;
        case kKindCMYK:
            // The conversion writes into existing tiles, so the list must have its four entries
            // first.
            channels.resize(4);
            rgbToCmykTiles(from.r, from.g, from.b, channels[0], channels[1], channels[2],
                           channels[3]);
            return;
        default:
            return;
    }
}

}  // namespace JQ
