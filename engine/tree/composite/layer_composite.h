#pragma once
// Compositing of one layer's channel tiles into the tiles beneath it, one 64 x 64 position at a
// time, by the layer's compose mode; and the conversions between a channel list and three RGB
// tiles that the compositing goes through. These are free functions here because they need the
// blend kernels and the colour conversions, which sit above the tile containers.

#include <cstdint>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/fcolor_list.h"

namespace JQ {

using ChannelBlendKernel = void (*)(PixBlk16& out, const PixBlk16& lower, const PixBlk16& upper,
                                    int32_t mode);
using RGBBlendKernel = void (*)(PixBlk16& outR, PixBlk16& outG, PixBlk16& outB, const PixBlk16& lR,
                                const PixBlk16& lG, const PixBlk16& lB, const PixBlk16& uR,
                                const PixBlk16& uG, const PixBlk16& uB, int32_t mode);

// Modes below 1024. share is used by mode 1 only; kernel may be null for mode 1. A mode other
// than 1 into a target whose format is of kind none or other leaves the target unchanged.
void blendLayerTiles(TileList& target, const FColorList& targetFormat, const TileList& source,
                     const FColorList& sourceFormat, const PixBlk16& share,
                     ChannelBlendKernel kernel, int32_t mode, const PixBlk16& belowCoverage,
                     const PixBlk16& layerCoverage);

// Modes from 1024 (share unused). Into a target of kind none or other nothing changes.
void blendLayerTilesRGB(TileList& target, const FColorList& targetFormat, const TileList& source,
                        const FColorList& sourceFormat, const PixBlk16& share,
                        RGBBlendKernel kernel, int32_t mode, const PixBlk16& belowCoverage,
                        const PixBlk16& layerCoverage);

// The dispatching entry: mode 1 with a share of uniform 0 does nothing; other modes below 1024
// blend by channel, 1024 and above by RGB pixel.
void composite(TileList& target, const FColorList& targetFormat, const TileList& source,
               const FColorList& sourceFormat, const PixBlk16& share, int32_t mode,
               const PixBlk16& belowCoverage, const PixBlk16& layerCoverage);

// rgb receives the RGB form of a channel list of the given format (a list of the wrong length
// gives black; a format of kind none or other leaves rgb as it is).
void setRGBFromChannels(RgbTiles& rgb, const TileList& channels, const FColorList& format);

// channels is refilled with the channels of format made from rgb (kind none or other: left as
// it is).
void setChannelsFromRGB(TileList& channels, const FColorList& format, const RgbTiles& rgb);

// The mask weight curve of copies into CMYK: entry i = floor((i / 65535)^1.6 x 65535 + 0.5).
uint16_t cmykMaskCurve(uint16_t v);
// Passes a mask tile through the curve, in place (a uniform mask stays uniform).
void applyCmykMaskCurve(PixBlk16& mask);

}  // namespace JQ
