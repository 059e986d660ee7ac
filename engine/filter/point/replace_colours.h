#pragma once
// The colour replacement of the colour-replace adjustment, on one 64 x 64 tile position.
//
// Match rule. A pixel's distance to a colour is the largest |p - r| over the first planeCount
// planes. Distances up to `value` match fully; above it the match fades linearly to nothing
// over a band of tolerance x 65535 samples (at least 1, so tolerance 0 gives a hard edge; a
// tolerance that is not finite or below 0 counts as 0). The match strength s runs 0..0xFFFF
// and is multiplied (16-bit sample product) by the mask and the source's coverage before use.
// A colour moves toward a target colour by a weight a as c + (t - c) x a / 65535, truncated
// toward c. A plane block length other than 8192 (64 x 64 samples of 2 bytes) changes nothing.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ::Pinsel {

inline constexpr int32_t kReplaceBlockBytes = 64 * 64 * 2;

// Strength of a match at distance d: 0xFFFF up to value, fading to 0 over the tolerance band.
uint16_t replaceMatchStrength(uint16_t distance, uint16_t value, float tolerance);

// Where the colour matches the reference colour (reference tiles, weighted by the reference
// coverage): with a replacement the colour moves toward the replacement colour by the strength
// (weighted by the replacement coverage too); without one the pixel turns transparent by the
// strength, t' = t (x) (0xFFFF - s).
void replaceColours(int32_t blockBytes, int32_t planeCount, TileList& colour,
                    PixBlk16& transparency, const TileList& reference,
                    const PixBlk16& referenceCoverage, const TileList* replacement,
                    const PixBlk16* replacementCoverage, const PixBlk16& mask, uint16_t value,
                    float tolerance);

// The one-source form, transparent to colour: the distance is the pixel's transparency, so
// transparent pixels match. A matching pixel moves toward the source colour by the strength
// (weighted by the mask and the source coverage, when there is one) and its transparency
// toward full by the same weight: t' = t + (0xFFFF - t) x a / 65535.
void replaceColoursFrom(int32_t blockBytes, int32_t planeCount, TileList& colour,
                        PixBlk16& transparency, const TileList& source,
                        const PixBlk16* sourceCoverage, const PixBlk16& mask, uint16_t value,
                        float tolerance);

}  // namespace JQ::Pinsel
