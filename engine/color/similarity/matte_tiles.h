#pragma once
// Removing and adding a background (matte) colour in proportion to how close each pixel is to
// it, on one 64 x 64 tile of every channel plane at a time. Image and alpha tiles are written
// (made the caller's own first); the first byteCount / 2 samples are worked on. A tolerance t
// other than 65535 stretches the top band of similarities (or alphas), of width t, to the whole
// range and leaves pixels below the band alone.

#include <cstddef>
#include <span>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

// For a fully covered image: pixels whose similarity to the matte exceeds the threshold x lose
// that share of the matte (the alpha drops with it); with replacement tiles the matte share is
// exchanged for the replacement colour instead and the alpha stays.
void removeMatteTile(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
                     std::span<const PixBlk16* const> matte,
                     std::span<const PixBlk16* const> replacement, const PixBlk16* selection,
                     uint16_t tolerance, float threshold);
inline void removeMatteTiles(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
                             std::span<const PixBlk16* const> matte,
                             std::span<const PixBlk16* const> replacement,
                             const PixBlk16* selection, uint16_t tolerance, float threshold) {
    removeMatteTile(byteCount, image, alpha, matte, replacement, selection, tolerance, threshold);
}

// The same under a coverage plane (and, with replacement tiles, a second coverage plane for the
// new alpha); full coverage everywhere is removeMatteTile.
void removeMatteWithCoverage(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
                             std::span<const PixBlk16* const> matte, const PixBlk16& coverage,
                             std::span<const PixBlk16* const> replacement,
                             const PixBlk16* coverage2, const PixBlk16* selection,
                             uint16_t tolerance, float threshold);

// Makes transparent pixels opaque over the matte: the alpha gains the selected, covered share of
// what was missing, and the colour moves toward the matte by the share that was added.
void addMatteTile(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
                  std::span<const PixBlk16* const> matte, const PixBlk16* coverage,
                  const PixBlk16* selection, uint16_t tolerance);

}  // namespace JQ
