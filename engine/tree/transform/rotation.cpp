/*
 * Turns a bitmap by working backwards from the target: each 64 x 64 target tile is mapped into the
 * source, the source tiles under it are copied into a scratch area, and the target samples are
 * then read from there, nearest or bilinear. createRotated sizes the canvas, renders it band by
 * band and compacts it, while renderRotatedBand can also fill a canvas made beforehand. One
 * BandRenderer serves a whole band and reuses its scratch area, so for each tile the range has to
 * be loaded before the tile is filled, and filled before it is written.
 */
#include "engine/tree/transform/rotation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/transform/compact_tree.h"
#include "engine/tree/transform/plane_point.h"

namespace JQ {

std::unique_ptr<FBitmap> createRotatedCanvas(FBitmap& source, float s, float c, bool withOpacity) {
    if (!source.hasPixels()) return nullptr;
    const float xs[4] = {0, float(source.width - 1), float(source.width - 1), 0};
    const float ys[4] = {0, 0, float(source.height - 1), float(source.height - 1)};
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const auto x = static_cast<int32_t>(std::floor(c * xs[i] + s * ys[i]));
        const auto y = static_cast<int32_t>(std::floor(c * ys[i] - s * xs[i]));
        left = i ? std::min(left, x) : x;
        right = i ? std::max(right, x) : x;
        top = i ? std::min(top, y) : y;
        bottom = i ? std::max(bottom, y) : y;
    }
    // The bounds are inclusive, so + 1 gives the size and + 2 adds the spare pixel. A 100 x 50
    // source at s = 1, c = 0 has x from 0 to 49 and y from -99 to 0, which makes a 51 x 101
    // canvas.
    return std::unique_ptr<FBitmap>(
        source.copyWithAttributes(right - left + 2, bottom - top + 2, 0, withOpacity));
}

namespace {

// A tile's 63 steps cover at most 63 * 1.414 = 89.1 source samples along either axis, and the
// bilinear neighbour adds one. That is less than two tiles, so the range touches three at most.
constexpr int32_t kSpan = 3;  // tiles of the scratch area along each side
constexpr int32_t kStride = kSpan * 64;
constexpr int32_t kScratchSamples = kStride * kStride;

// The source around one target tile: up to 3 x 3 tiles of opacity and of each channel, 0
// outside the source.
class RotationScratch {
  public:
    // One allocation holds the opacity area first and then one area per channel, which is why
    // channel(i) skips i + 1 areas.
    explicit RotationScratch(int32_t channels)
        : channels_(channels), samples_(size_t(channels + 1) * kScratchSamples) {}

    uint16_t* opacity() { return samples_.data(); }
    uint16_t* channel(int32_t i) { return samples_.data() + size_t(i + 1) * kScratchSamples; }
    // Places a tile's samples at tile (col, row) of the area.
    static void place(uint16_t* area, const PixBlk16& tile, int32_t col, int32_t row) {
        // Tile (1, 2) starts at 2 * 64 * 192 + 64 = 24640; the rows of one tile lie kStride
        // samples apart, not 64.
        uint16_t* at = area + size_t(row) * 64 * kStride + size_t(col) * 64;
        for (int32_t y = 0; y < 64; ++y, at += kStride) {
            if (tile.data)
                std::copy_n(tile.data + y * 64, 64, at);
            else
                std::fill_n(at, 64, tile.value);
        }
    }
    int32_t channels() const { return channels_; }

  private:
    int32_t channels_;
    std::vector<uint16_t> samples_;
};

// A sample of the area, 0 beyond the loaded range.
struct AreaReader {
    int32_t width, height;  // loaded range in samples
    uint16_t at(const uint16_t* area, int32_t x, int32_t y) const {
        // The limit is the loaded range, not the whole area: past it the area may still hold
        // samples of an earlier target tile.
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return area[size_t(y) * kStride + x];
    }
    // The 2 x 2 samples at (x, y): top-left, top-right, bottom-left, bottom-right.
    void four(const uint16_t* area, int32_t x, int32_t y, uint32_t out[4]) const {
        if (x >= 0 && y >= 0 && x + 1 < width && y + 1 < height) {
            const uint16_t* p = area + size_t(y) * kStride + x;
            out[0] = p[0], out[1] = p[1], out[2] = p[kStride], out[3] = p[kStride + 1];
            return;
        }
        out[0] = at(area, x, y), out[1] = at(area, x + 1, y);
        out[2] = at(area, x, y + 1), out[3] = at(area, x + 1, y + 1);
    }
};

// The inverse of the rotation, from target to source, valid as such for a unit (s, c). With s = 1,
// c = 0 a target point 10 above the centre gives dy = -10 and so sx = sourceCx + 10: what lay to
// the right is now on top.
struct Mapping {
    float s, c, sourceCx, sourceCy, targetCx, targetCy;
    void map(int32_t X, int32_t Y, float& sx, float& sy) const {
        const float dx = float(X) - targetCx, dy = float(Y) - targetCy;
        sx = dx * c - dy * s + sourceCx;
        sy = dx * s + dy * c + sourceCy;
    }
};

// floor for the positions of the canvas (far inside the int range), without the library call
// that std::floor is on processors before SSE4.1.
inline int32_t floorToInt(float v) {
    // The cast cuts towards zero, so only negative fractions need the correction: -2.5 becomes -2,
    // which is greater, and gives -3, while -2.0 stays -2.
    const auto i = static_cast<int32_t>(v);
    return float(i) > v ? i - 1 : i;
}

// Bilinear weights in 1/4096: top-left, top-right, bottom-left, bottom-right; they sum to 4096.
void bilinearWeights(float fx, float fy, uint32_t w[4]) {
    // With fx = 0.5 and fy = 0.25, a is 3072, b is 2048 and tl is 1536, so the weights are 1536,
    // 1536, 512, 512. Deriving the other three from tl keeps the sum exact in spite of the
    // division. A fraction that rounds up to 1.0 also works: b is then 0 and the whole weight
    // moves to the right-hand samples.
    const auto FY = static_cast<int32_t>(4096 * fy), FX = static_cast<int32_t>(4096 * fx);
    const int32_t a = 4096 - FY, b = 4096 - FX;
    const int32_t tl = a * b / 4096;
    w[0] = uint32_t(tl), w[1] = uint32_t(a - tl), w[2] = uint32_t(b - tl);
    w[3] = uint32_t(tl + FY - b);
}

class BandRenderer {
  public:
    BandRenderer(FBitmap& source, FBitmap& target, const Mapping& m, bool useOpacity, bool nearest)
        : source_(source),
          target_(target),
          m_(m),
          useOpacity_(useOpacity),
          nearest_(nearest),
          scratch_(source.getChannelColors().size()) {
        out_.resize(scratch_.channels());
    }

    // The mapping is affine, so the extremes of the tile's source positions lie at its four
    // corners. A tile that returns early is not written and keeps what the target already has
    // there.
    void renderTile(IntPoint origin) {
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        const IntPoint corners[4] = {{origin.x, origin.y},
                                     {origin.x + 63, origin.y},
                                     {origin.x, origin.y + 63},
                                     {origin.x + 63, origin.y + 63}};
        for (int i = 0; i < 4; ++i) {
            float sx, sy;
            m_.map(corners[i].x, corners[i].y, sx, sy);
            minX = i ? std::min(minX, sx) : sx, maxX = i ? std::max(maxX, sx) : sx;
            minY = i ? std::min(minY, sy) : sy, maxY = i ? std::max(maxY, sy) : sy;
        }
        // Kept as members because the samplers subtract them to get from source to area positions:
        // source x 200 with col0_ = 2 is area x 72.
        col0_ = floorDiv(static_cast<int32_t>(minX), 64);
        row0_ = floorDiv(static_cast<int32_t>(minY), 64);
        // The extra 1 covers the right and lower neighbours of the bilinear square: a maxX of 63.2
        // needs sample 64 and therefore tile 1.
        int32_t col1 = floorDiv(static_cast<int32_t>(maxX + 1), 64);
        int32_t row1 = floorDiv(static_cast<int32_t>(maxY + 1), 64);
        if (col1 < 0 || row1 < 0) return;
        // A unit (sine, cosine) never spans more than three tiles; any other pair is held to
        // the scratch area, and samples beyond it read 0.
        col1 = std::min(col1, col0_ + kSpan - 1);
        row1 = std::min(row1, row0_ + kSpan - 1);
        reader_ = {(col1 - col0_ + 1) * 64, (row1 - row0_ + 1) * 64};
        if (!loadRange(col1, row1)) return;
        fillTile(origin);
        writeTile(origin);
    }

  private:
    // Copies the range into the scratch area; false when nothing of it shows.
    bool loadRange(int32_t col1, int32_t row1) {
        // Every tile of the range is placed (zeros where nothing is read); the reader never
        // looks past the range, so the area needs no clearing.
        BoundRect extent;
        extent.set(0, 0, source_.width - 1, source_.height - 1, false);
        bool first = true;
        // Both start afresh for each target tile; first stays true until noteOpacity has seen one
        // tile.
        opacityUniform_ = true;
        for (int32_t row = row0_; row <= row1; ++row) {
            for (int32_t col = col0_; col <= col1; ++col) {
                const IntPoint at{col * 64, row * 64};
                // Tiles left of or above the source stay 0, and count as empty opacity.
                const bool outside = col < 0 || row < 0;
                PixBlk16 clip;
                // Limits the tile to the source's rectangle, as the last column and row of tiles
                // may reach past its edges.
                clip.fillRectMask(at.x, at.y, extent);
                // Without an opacity plane in use this stays full, so the test for empty opacity
                // below cannot skip a tile.
                PixBlk16 opacity(0xFFFF);
                if (useOpacity_) {
                    if (outside)
                        opacity.setUniform(0);
                    else
                        readOpequeTile(source_, opacity, at,
                                       FBitmap::opOwnOpacity | FBitmap::opClip);
                    opacity.intersect(clip);
                    noteOpacity(opacity, first);
                    first = false;
                }
                const int32_t c = col - col0_, r = row - row0_;
                if (useOpacity_) RotationScratch::place(scratch_.opacity(), opacity, c, r);
                // The zeros must be written, not just skipped, since the scratch area is reused
                // from tile to tile. The source's colours are not read where nothing shows.
                if (outside || opacity.isUniform(0)) {
                    for (int32_t i = 0; i < scratch_.channels(); ++i)
                        RotationScratch::place(scratch_.channel(i), PixBlk16::emptyTile(), c, r);
                    continue;
                }
                source_.getTilesChecked(tiles_, at);
                for (int32_t i = 0; i < scratch_.channels() && i < tiles_.size(); ++i) {
                    tiles_[i].intersect(clip);
                    RotationScratch::place(scratch_.channel(i), tiles_[i], c, r);
                }
            }
        }
        // False only when opacity is in use and each tile of the range is uniformly 0; without
        // opacity the tile is rendered in any case.
        return !(useOpacity_ && opacityUniform_ && commonOpacity_ == 0);
    }

    // A tile with a block counts as varied without a look at its samples. Uniform tiles of 0xFFFF,
    // 0xFFFF and 0 also make the range varied, because the third differs from the first.
    void noteOpacity(const PixBlk16& opacity, bool first) {
        if (opacity.hasBlock()) {
            opacityUniform_ = false;
        } else if (first) {
            commonOpacity_ = opacity.value;
        } else if (opacity.value != commonOpacity_) {
            opacityUniform_ = false;
        }
    }

    // Equal opacity everywhere cancels out of a weighted mean, so a uniform range takes the plain
    // colour path and its opacity tile stays uniform, without a block.
    void fillTile(IntPoint origin) {
        const bool weighted = useOpacity_ && !opacityUniform_;
        const int32_t channels = scratch_.channels();
        uint16_t* outOpacity = nullptr;
        // Fresh blocks: the last tile's blocks are shared with the target now.
        outOpacity_.setUniform(commonOpacity_);
        // When weighted, the samplers overwrite all 4096 samples, so a commonOpacity_ left from an
        // earlier tile does not show.
        if (weighted) outOpacity = outOpacity_.overwritableData();
        channelOut_.resize(channels);
        for (int32_t i = 0; i < channels; ++i) {
            out_[i].setUniform(0);
            channelOut_[i] = out_[i].overwritableData();
        }
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                float sx, sy;
                // Each position is mapped from its own coordinates instead of adding steps along
                // the row, so rounding errors do not build up.
                m_.map(origin.x + x, origin.y + y, sx, sy);
                const size_t k = size_t(y) * 64 + x;
                if (nearest_)
                    sampleNearest(sx, sy, k, weighted ? outOpacity : nullptr);
                else
                    sampleBilinear(sx, sy, k, weighted ? outOpacity : nullptr);
            }
        }
    }

    void sampleNearest(float sx, float sy, size_t k, uint16_t* outOpacity) {
        // Adding 0.5 before the floor picks the nearest sample: 10.4 gives 10, 10.5 gives 11 and
        // -0.6 gives -1.
        const int32_t x = floorToInt(sx + 0.5f) - col0_ * 64;
        const int32_t y = floorToInt(sy + 0.5f) - row0_ * 64;
        if (outOpacity) outOpacity[k] = reader_.at(scratch_.opacity(), x, y);
        for (int32_t i = 0; i < scratch_.channels(); ++i)
            channelOut_[i][k] = reader_.at(scratch_.channel(i), x, y);
    }

    // Takes one of three ways: colour 0 where the blended opacity is 0, an opacity-weighted mean
    // where the four opacities differ, and the plain mean otherwise.
    void sampleBilinear(float sx, float sy, size_t k, uint16_t* outOpacity) {
        const int32_t ix = floorToInt(sx), iy = floorToInt(sy);
        uint32_t w[4];
        bilinearWeights(sx - float(ix), sy - float(iy), w);
        const int32_t x = ix - col0_ * 64, y = iy - row0_ * 64;
        // Most positions have their whole square inside the range: one offset serves every area.
        const bool inside = x >= 0 && y >= 0 && x + 1 < reader_.width && y + 1 < reader_.height;
        const size_t offset = inside ? size_t(y) * kStride + size_t(x) : 0;
        const auto fetch = [&](const uint16_t* area, uint32_t out[4]) {
            // At the rim of the range each of the four samples is checked on its own, and offset
            // is not used.
            if (!inside) return reader_.four(area, x, y, out);
            const uint16_t* p = area + offset;
            out[0] = p[0], out[1] = p[1], out[2] = p[kStride], out[3] = p[kStride + 1];
        };
        uint32_t v[4];
        const int32_t channels = scratch_.channels();
        if (outOpacity) {
            uint32_t a[4];
            fetch(scratch_.opacity(), a);
            // The weights sum to 4096 and a sample is at most 65535, so the sum stays below 2^28
            // and the shift gives at most 65535.
            const uint32_t opacity = (w[0] * a[0] + w[1] * a[1] + w[2] * a[2] + w[3] * a[3]) >> 12;
            outOpacity[k] = static_cast<uint16_t>(opacity);
            if (opacity == 0) {
                for (int32_t i = 0; i < channels; ++i) channelOut_[i][k] = 0;
                return;
            }
            if (a[0] != a[1] || a[0] != a[2] || a[0] != a[3]) {
                uint32_t sum = 0;
                for (int j = 0; j < 4; ++j) {
                    // Scales each weight by its sample's opacity, so hidden neighbours do not tint
                    // the result. With four weights of 1024 and only the first sample opaque, w[0]
                    // becomes 1023 and the rest 0; a colour of 40000 then stays 40000, where the
                    // plain mean would give 10000.
                    w[j] = uint32_t((uint64_t(w[j]) * a[j]) >> 16);
                    sum += w[j];
                }
                for (int32_t i = 0; i < channels; ++i) {
                    fetch(scratch_.channel(i), v);
                    // The weights sum to at most 4096, so the total stays below 2^28.
                    const uint32_t total = w[0] * v[0] + w[1] * v[1] + w[2] * v[2] + w[3] * v[3];
                    // The sum can be 0 although the opacity is not: weight 4096 on an opacity of 8
                    // is 32768, which the shift by 16 turns into 0.
                    channelOut_[i][k] = sum ? static_cast<uint16_t>(total / sum) : 0;
                }
                return;
            }
        }
        for (int32_t i = 0; i < channels; ++i) {
            fetch(scratch_.channel(i), v);
            channelOut_[i][k] = static_cast<uint16_t>(
                (w[0] * v[0] + w[1] * v[1] + w[2] * v[2] + w[3] * v[3]) >> 12);
        }
    }

    void writeTile(IntPoint origin) {
        FBitmap* plane = target_.opequePlane;
        // useOpacity_ speaks for the source only, so the target's own plane is tested as well.
        if (useOpacity_ && plane)
            plane->putTileChecked(outOpacity_, pointInPlane(*plane, origin), true);
        target_.putColorTileChecked(out_, origin, true);
    }

    FBitmap& source_;
    FBitmap& target_;
    Mapping m_;
    bool useOpacity_, nearest_;
    RotationScratch scratch_;
    AreaReader reader_{0, 0};
    int32_t col0_ = 0, row0_ = 0;
    bool opacityUniform_ = true;
    // Describes the range only while opacityUniform_ is true.
    uint16_t commonOpacity_ = 0;
    TileList tiles_;
    TileList out_;
    PixBlk16 outOpacity_;
    // Points into the blocks of out_ and is fetched again for every target tile, since setUniform
    // drops the old blocks.
    std::vector<uint16_t*> channelOut_;
};

}  // namespace

// Works in whole tiles: rows 70..130 render tile rows 1 and 2, that is rows 64..191, though only
// the band itself is invalidated. Bands that meet inside a tile row render that row twice.
void renderRotatedBand(FBitmap& source, FBitmap& target, float s, float c, int32_t firstRow,
                       int32_t lastRow, bool withOpacity, bool nearest) {
    if (!source.hasPixels() || lastRow < 0 || firstRow >= target.height) return;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, target.height - 1);
    // The halves are whole numbers, so an angle of 0 maps samples onto samples without blending: a
    // source 100 wide and its canvas of 101 both have their centre at 50.
    const Mapping m{s,
                    c,
                    float(source.width / 2),
                    float(source.height / 2),
                    float(target.width / 2),
                    float(target.height / 2)};
    const bool useOpacity = withOpacity && source.opequePlane;
    BandRenderer renderer(source, target, m, useOpacity, nearest);
    const int32_t columns = (target.width + 63) / 64;
    for (int32_t row = firstRow / 64; row <= lastRow / 64; ++row)
        for (int32_t col = 0; col < columns; ++col) renderer.renderTile({col * 64, row * 64});
    BoundRect band;
    band.set(0, firstRow, target.width - 1, lastRow, false);
    target.invalidate(band, true);
}

std::unique_ptr<FBitmap> createRotated(FBitmap& source, float s, float c, bool withOpacity,
                                       bool nearest, FBitmap::Progress* progress) {
    std::unique_ptr<FBitmap> canvas = createRotatedCanvas(source, s, c, withOpacity);
    if (!canvas) return nullptr;
    if (progress) progress->begin(canvas->height, nullptr);
    // Steps of 64 match the tile rows, so each is rendered once; the last band may reach past the
    // canvas and is cut by renderRotatedBand.
    for (int32_t first = 0; first < canvas->height; first += 64) {
        renderRotatedBand(source, *canvas, s, c, first, first + 63, withOpacity, nearest);
        if (progress) progress->step(64);
    }
    compactTree(*canvas);
    if (progress) progress->end();
    return canvas;
}

}  // namespace JQ
