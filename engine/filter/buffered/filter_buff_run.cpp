/*
 * Runs a neighbourhood kernel over a tiled bitmap by way of flat sample buffers. plan derives the
 * work area and the buffer layout, and returns false when there is nothing to do; execute then
 * allocates, and in each pass loads and weights tiles, hands rows to the filter and commits the
 * results. Band mode slides a window of one tile row plus margins down the area; whole-image mode
 * holds everything and writes back the marked tiles. originX_ and originY_ tie buffer positions to
 * image positions, so they must be right before each load and write.
 */
#include "engine/filter/buffered/filter_buff_run.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/filter/buffered/filter_buff.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/ops/selection_bounds.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kRunTile = 64;
// Samples past each plane's end, zero, for kernels that read a little beyond their row.
constexpr size_t kRunSlack = 8;

int32_t runFloorDiv(int32_t v, int32_t d) {
    // Plain division would round -1 / 64 to 0; this gives -1 for -1 to -64 and -2 for -65, so
    // tiles left of and above the origin get their own numbers.
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// Index in a tile's samples of the buffer's local (u, v) for an orientation: 1 turns the tile
// a quarter counter-clockwise, 2 flips it top to bottom, 3 transposes it. The write-back uses
// the same map the other way, which undoes the transform exactly.
inline int32_t runTileIndex(int32_t orientation, int32_t u, int32_t v) {
    // With orientation 1, buffer position (0, 0) is sample 63, the end of the tile's first row.
    // With orientation 3, position (5, 2) is sample 5 * 64 + 2 = 322.
    switch (orientation) {
        case 1:
            return u * kRunTile + (kRunTile - 1 - v);
        case 2:
            return (kRunTile - 1 - v) * kRunTile + u;
        case 3:
            return u * kRunTile + v;
        default:
            return v * kRunTile + u;
    }
}

void runSwapAxes(BoundRect& r) {
    std::swap(r.left, r.top);
    std::swap(r.right, r.bottom);
}

FilterMargins runTransposed(const FilterMargins& m) {
    // The fields are in the order top, bottom, left, right, so top takes the old left and bottom
    // the old right, and the other way round.
    return FilterMargins{m.left, m.right, m.top, m.bottom, m.rowStep, m.commitMode};
}

BoundRect runExtent(const FBitmap& node) {
    BoundRect r;
    r.set(0, 0, node.width - 1, node.height - 1, false);
    return r;
}

// The largest coverage of the visible masks at the tile; 0xFFFF without any.
void runMaskUnion(std::span<FBitmap* const> masks, IntPoint p, PixBlk16& out) {
    bool any = false;
    out.setUniform(0);
    for (FBitmap* m : masks) {
        if (!m || !m->visible) continue;
        // Set before the position test: a visible mask that misses the tile must leave coverage 0,
        // while no visible mask at all means full coverage.
        any = true;
        const IntPoint at{p.x - m->offset.x, p.y - m->offset.y};
        if (!m->unbounded && !m->tileIntersects(at)) continue;
        m->syncStroke();
        PixBlk16 tile(0);
        m->readTile16(tile, at);
        // A tile can reach past the edge of a bounded mask, so its samples are cut to the mask's
        // own extent first.
        if (!m->unbounded) {
            PixBlk16 inside;
            inside.fillRectMask(at.x, at.y, runExtent(*m));
            tile.intersect(inside);
        }
        out.unionWith(tile);
    }
    if (!any) out.setUniform(0xFFFF);
}

template <typename Buffer>
void runShiftUp(Buffer& v, size_t by) {
    // The samples at the end stay as they were; load must overwrite them after a scroll.
    if (v.empty() || by >= v.size()) return;
    std::memmove(v.data(), v.data() + by, (v.size() - by) * sizeof(v[0]));
}

}  // namespace

FilterBuffRun::FilterBuffRun(FilterBuff& filter, Engine& engine, FBitmap& target,
                             std::span<FBitmap* const> masks, const BoundRect* area)
    : filter_(filter), engine_(engine), target_(target), masks_(masks), area_(area) {}

FilterBuffRun::~FilterBuffRun() = default;

bool FilterBuffRun::plan() {
    FBitmap& t = target_;
    // An opacity plane that is not editable is not compared or handed to the commit, but loadTile
    // still reads the target's opacity with it.
    plane_ = t.opequePlane && t.opequePlane->editable ? t.opequePlane : nullptr;
    // The value is now 0 to 3, and bit 0 tells that the buffer's axes are swapped (1 and 3).
    orientation_ = filter_.orientation & 3;
    whole_ = filter_.wholeImage != 0;
    if (t.unbounded) {
        t.getBounds(bounds_);
        if (!bounds_.valid()) return false;
    } else {
        if (t.width <= 0 || t.height <= 0) return false;
        bounds_ = runExtent(t);
    }
    BoundRect work = bounds_;
    BoundRect selected = bounds_;
    BoundRect selPixels, selTiles;
    // A selection that covers nothing of the layer leaves nothing to write back either way.
    if (selectionTileBounds(selPixels, selTiles, t, masks_) &&
        (!selPixels.valid() || !selected.intersectWith(selPixels)))
        return false;
    if (filter_.clipToSelection()) work = selected;
    if (area_) {
        BoundRect limit = *area_;
        limit.normalize();
        if (!work.intersectWith(limit)) return false;
        // With a given area the work is widened to whole tiles: 70..130 becomes 64..191.
        work.left = runFloorDiv(work.left, kRunTile) * kRunTile;
        work.top = runFloorDiv(work.top, kRunTile) * kRunTile;
        work.right = runFloorDiv(work.right, kRunTile) * kRunTile + kRunTile - 1;
        work.bottom = runFloorDiv(work.bottom, kRunTile) * kRunTile + kRunTile - 1;
    }
    FilterGrid grid;
    filter_.grid(grid);
    alignAreaToGrid(work, grid);
    BoundRect tiles = work;
    tiles.divFloor(kRunTile, kRunTile);
    // These copies stay in image axes and keep the area as it is before the narrowing to visible
    // content and the axis swap below; writeBand tests tiles against them.
    workImage_ = work;
    tilesImage_ = tiles;

    FilterMargins margins = filter_.effectiveMargins();
    // A coarse grid's kernel fills the rows between grid rows from below: keep them held.
    margins.top = std::max(margins.top, grid.stepY - 1);
    // At least 1, because runBand advances by this step and would not end with 0.
    rowStep_ = std::max(1, margins.rowStep);
    commitMode_ = margins.commitMode;
    filter_.commitMode = commitMode_;
    if (filter_.skipsTransparent() && t.opequePlane) {
        BoundRect content;
        t.opequePlane->contentBounds(content, 0);
        // A layer whose opacity plane has no content has nothing for such a filter to change.
        if (!content.valid()) return false;
        // The margins are the kernel's, in the buffers' orientation.
        growAreaByMargins(content, orientation_ & 1 ? runTransposed(margins) : margins, grid);
        if (!work.intersectWith(content)) return false;
        content.divFloor(kRunTile, kRunTile);
        if (!tiles.intersectWith(content)) return false;
    }
    // From here on, work and tiles are in buffer axes. The steps above compare them with image
    // rectangles, so the swap has to come after those.
    if (orientation_ & 1) {
        runSwapAxes(work);
        runSwapAxes(tiles);
    }
    work_ = work;
    tiles_ = tiles;

    // For a layout the filter cannot handle, the run works on three RGB planes; loadTile converts
    // to them and writeTile converts back.
    rgbForm_ = filter_.layoutUnsupported(engine_, t);
    format_ = t.getChannelColors();
    channels_ = rgbForm_ ? 3 : format_.size();
    eightBitPlanes_.clear();
    if (auto* multi = dynamic_cast<FBitmapMLT*>(&t);
        multi && !rgbForm_ && orientation_ == 0 && multi->planes.count == channels_) {
        for (FBitmap* plane : multi->planes) {
            auto* eight = dynamic_cast<FBitmapNBit<PixBlk8, 8>*>(plane);
            if (!eight || !eight->visible) break;
            eightBitPlanes_.push_back(eight);
        }
        // The direct path is all or nothing: one hidden plane or one of another depth sends every
        // channel through 16-bit tiles, since loadTile pairs these planes with channels by index.
        if (static_cast<int32_t>(eightBitPlanes_.size()) != channels_) eightBitPlanes_.clear();
    }
    const int64_t tileCols = int64_t{tiles.right} - tiles.left + 1;
    const int64_t tileRows = int64_t{tiles.bottom} - tiles.top + 1;
    layout_ = planFilterBuffers(tileCols, tileRows, margins, channels_, whole_);
    window_.widthTiles = static_cast<int32_t>(layout_.widthTiles);
    window_.heightTiles = static_cast<int32_t>(layout_.heightTiles);
    window_.top = marginTiles(margins.top);
    window_.bottom = marginTiles(margins.bottom);
    window_.left = marginTiles(margins.left);
    window_.right = marginTiles(margins.right);

    PixVec fill;
    // Full opacity holds unless the filter sets its own along with the fill values.
    fillOpacity_ = 0xFFFF;
    fills_ = filter_.fillValues(&t, plane_, fill, fillOpacity_);
    fillValues_.clear();
    for (int32_t i = 0; fills_ && i < fill.size(); ++i) fillValues_.push_back(fill.get(i));
    if (filter_.maskMode == static_cast<int32_t>(MaskMode::similarity)) {
        // The reference must be in the form the source planes will have, which is RGB (2) when the
        // run converts.
        const PixVec ref = filter_.referenceValues(rgbForm_ ? 2 : format_.colorKind());
        reference_.clear();
        for (int32_t i = 0; i < ref.size(); ++i) reference_.push_back(ref.get(i));
    }
    return true;
}

void FilterBuffRun::allocate() {
    const auto samples = static_cast<size_t>(layout_.planeSamples + kRunSlack);
    const auto tileCount = static_cast<size_t>(layout_.widthTiles * layout_.heightTiles);
    const auto planes = static_cast<size_t>(channels_ + 1);
    const auto channels = static_cast<size_t>(channels_);
    const size_t activeCount = whole_ ? samples : static_cast<size_t>(layout_.rowStride);
    // Coverage, two opacities, a source and a result per channel, and the full coverage when an
    // area is given: 10 planes for three channels with an area. The list must match the buffers
    // taken below, or the block is too small.
    const size_t planeCount = 3 + 2 * channels + (area_ ? 1 : 0);
    std::vector<size_t> sizes(planeCount, samples * sizeof(uint16_t));
    sizes.push_back(activeCount);
    memory_ = FilterBuffBlock(FilterBuffBlock::bytesFor(sizes));
    // The loads write every plane sample before a kernel sees it; the slack past the planes'
    // end, the full coverage and the active map are set here.
    auto plane = [&] {
        std::span<uint16_t> p = memory_.take16(samples);
        std::fill(p.end() - kRunSlack, p.end(), uint16_t{0});
        return p;
    };
    coverage_ = plane();
    sourceOpacity_ = plane();
    resultOpacity_ = plane();
    source_.clear();
    result_.clear();
    for (size_t c = 0; c < channels; ++c) source_.push_back(plane());
    for (size_t c = 0; c < channels; ++c) result_.push_back(plane());
    if (area_) {
        // The kernel sees this plane in place of the real coverage, which writeTile still uses for
        // the commit.
        fullCoverage_ = memory_.take16(samples);
        std::fill(fullCoverage_.begin(), fullCoverage_.end(), uint16_t{0xFFFF});
    }
    active_ = memory_.take8(activeCount);
    std::fill(active_.begin(), active_.end(), uint8_t{1});
    try {
        tileFlags_.assign(tileCount, 0);
        uniformInfo_.assign(tileCount * planes * 2, 0);
        // When left empty, rowsAt passes the kernel a null uniform map.
        if (filter_.uniformShortcut)
            uniformMap_.assign(static_cast<size_t>(layout_.rowStride) * planes, 1);
        if (whole_) {
            // The marks start cleared, so nothing left from an earlier run is written back.
            filter_.changeMap_.assign(tileCount, 0);
            filter_.changeMapWidth_ = window_.widthTiles;
        }
    } catch (const std::bad_alloc&) {
        // A failure of the small vectors is reported in the same way as one of the large block.
        throwError(errMemory);
    }
}

// Drops what the kernel needed and the write-back does not. Coverage and results stay, and the
// large block stays allocated; no load or kernel call may follow.
void FilterBuffRun::releaseSources() {
    source_.clear();
    sourceOpacity_ = {};
    tileFlags_ = {};
    uniformInfo_ = {};
    active_ = {};
    uniformMap_ = {};
}

IntPoint FilterBuffRun::imageOrigin(int32_t row, int32_t column) const {
    const int32_t bx = originX_ + kRunTile * column;
    const int32_t by = originY_ + kRunTile * row;
    // With origin (-64, 0), row 2 and column 1 lie at buffer position (0, 128); with swapped axes
    // that is the image point (128, 0).
    return orientation_ & 1 ? IntPoint{by, bx} : IntPoint{bx, by};
}

int64_t FilterBuffRun::sampleIndex(int32_t x, int32_t y) const {
    // With a stride of 448, a point 3 right of and 2 below the buffer's origin is sample 2 * 448 +
    // 3 = 899.
    return (int64_t{y} - originY_) * layout_.rowStride + (int64_t{x} - originX_);
}

void FilterBuffRun::loadTile(int32_t row, int32_t column) {
    const IntPoint p = imageOrigin(row, column);
    PixBlk16 cover(0);
    runMaskUnion(masks_, p, cover);
    PixBlk16 inside;
    // Coverage is cut to the target's bounds, so the margin pixels outside them carry 0 and stay
    // out of the commit.
    inside.fillRectMask(p.x, p.y, bounds_);
    cover.intersect(inside);

    // The colour of a layer of visible 8-bit planes is read as their own tiles (what
    // getTilesChecked would read, widened as it is placed); any other as 16-bit tiles.
    TileList tiles;
    std::vector<PixBlk8> eightBit;
    if (!eightBitPlanes_.empty() && target_.tileIntersects(p)) {
        target_.syncStroke();
        eightBit.reserve(eightBitPlanes_.size());
        for (FBitmap* plane : eightBitPlanes_) {
            plane->syncStroke();
            plane->readTile8(eightBit.emplace_back(0), p);
        }
    } else {
        target_.getTilesChecked(tiles, p);
    }
    PixBlk16 opacity(0xFFFF);
    readOpequeTile(target_, opacity, p,
                   FBitmap::opClip | (target_.opequePlane ? FBitmap::opOwnOpacity : 0));
    if (rgbForm_) {
        RgbTiles rgb;
        // The converted tiles replace the layer's own, so the loop over channels_, which is 3
        // here, finds one tile for each plane.
        setRGBFromChannels(rgb, tiles, format_);
        tiles = TileList();
        tiles.append(rgb.r);
        tiles.append(rgb.g);
        tiles.append(rgb.b);
    }
    const size_t tile = static_cast<size_t>(row) * static_cast<size_t>(window_.widthTiles) +
                        static_cast<size_t>(column);
    // A tile with a sample block counts as having opacity without a look at its samples, so the
    // flag can be 1 for a tile that is empty, but not 0 for one that has a uniform opacity.
    tileFlags_[tile] = opacity.hasBlock() || opacity.value != 0 ? 1 : 0;
    const size_t planes = static_cast<size_t>(channels_ + 1);
    auto note = [&](size_t plane, const auto& t) {
        uint16_t* info = uniformInfo_.data() + (tile * planes + plane) * 2;
        // The pair is (1, value) for a tile without a sample block and (0, 0) otherwise, as
        // buildUniformMap expects.
        info[0] = t.hasBlock() ? 0 : 1;
        info[1] = t.hasBlock() ? 0 : t.value;
    };

    const int64_t stride = layout_.rowStride;
    // With a stride of 448, tile row 1 and column 2 start at 64 * 448 + 128 = 28800.
    const int64_t base = int64_t{row} * kRunTile * stride + int64_t{column} * kRunTile;
    // A plane whose result starts as its source is written to both from the tile at hand.
    auto place = [&](std::span<uint16_t> buffer, std::span<uint16_t> alsoResult, const auto& t) {
        using Tile = std::decay_t<decltype(t)>;
        uint16_t* out = buffer.data() + base;
        uint16_t* also = alsoResult.empty() ? nullptr : alsoResult.data() + base;
        auto row = [&](int32_t v, auto write) {
            write(out + v * stride);
            if (also) write(also + v * stride);
        };
        // A tile without a block has one value for all samples, so orientation plays no part.
        if (!t.hasBlock()) {
            for (int32_t v = 0; v < kRunTile; ++v)
                row(v, [&](uint16_t* at) { std::fill_n(at, kRunTile, t.value); });
            return;
        }
        const auto* in = t.data;
        if (orientation_ == 0) {
            for (int32_t v = 0; v < kRunTile; ++v)
                row(v, [&](uint16_t* at) {
                    // 16-bit samples have the buffer's format and are copied by row; 8-bit ones
                    // have to be widened one by one.
                    if constexpr (std::is_same_v<Tile, PixBlk16>) {
                        std::memcpy(at, in + v * kRunTile, kRunTile * sizeof(uint16_t));
                    } else {
                        for (int32_t u = 0; u < kRunTile; ++u)
                            at[u] = Tile::valueOf(in[v * kRunTile + u]);
                    }
                });
            return;
        }
        for (int32_t v = 0; v < kRunTile; ++v)
            row(v, [&](uint16_t* at) {
                for (int32_t u = 0; u < kRunTile; ++u)
                    at[u] = Tile::valueOf(in[runTileIndex(orientation_, u, v)]);
            });
    };
    place(coverage_, {}, cover);
    place(sourceOpacity_, fills_ ? std::span<uint16_t>{} : resultOpacity_, opacity);
    note(0, opacity);
    for (int32_t c = 0; c < channels_; ++c) {
        const auto plane = static_cast<size_t>(c);
        const std::span<uint16_t> also =
            resultFilled(plane) ? std::span<uint16_t>{} : result_[plane];
        if (!eightBit.empty()) {
            place(source_[plane], also, eightBit[plane]);
            note(plane + 1, eightBit[plane]);
            continue;
        }
        // A channel the target delivers no tile for reads as 0.
        const PixBlk16 empty(0);
        const PixBlk16& t = c < tiles.size() ? tiles[c] : empty;
        place(source_[plane], also, t);
        note(plane + 1, t);
    }
}

bool FilterBuffRun::resultFilled(size_t plane) const {
    // A fill with fewer values than channels covers the first ones; the rest start as their
    // sources.
    return fills_ && plane < fillValues_.size();
}

void FilterBuffRun::load(int32_t firstRow, int32_t count, bool firstLoad) {
    for (int32_t i = firstRow; i < firstRow + count; ++i)
        for (int32_t j = 0; j < window_.widthTiles; ++j) loadTile(i, j);
    const int64_t stride = layout_.rowStride;
    const int64_t from = int64_t{firstRow} * kRunTile * stride;
    const int64_t length = int64_t{count} * kRunTile * stride;
    // The results that start as their sources got them from loadTile.
    for (size_t c = 0; c < static_cast<size_t>(channels_); ++c)
        if (resultFilled(c)) std::fill_n(result_[c].begin() + from, length, fillValues_[c]);
    // This must precede the weighting, which reads the result opacity to decide which pixels
    // count.
    if (fills_) std::fill_n(resultOpacity_.begin() + from, length, fillOpacity_);

    if (filter_.maskMode == 0) return;
    std::vector<const uint16_t*> planes;
    for (const auto& s : source_) planes.push_back(s.data());
    WeightingBuffers b;
    b.stride = stride;
    b.rows = layout_.heightTiles * kRunTile;
    b.coverage = coverage_.data();
    b.sourceOpacity = sourceOpacity_.data();
    b.resultOpacity = resultOpacity_.data();
    b.source = planes;
    WeightingSettings s;
    s.maskMode = filter_.maskMode;
    s.invert = filter_.invert != 0;
    s.tolerance = filter_.tolerance;
    s.reference = reference_;
    // The last row of a load lacks its lower neighbour and is left for the next load. With 3 tile
    // rows the first load weights rows 1 to 190; after a scroll by one tile row, old row 191 is
    // row 127, and the next load weights 127 to 190, so no row is weighted twice.
    const int64_t top = int64_t{firstRow} * kRunTile + (firstLoad ? 1 : -1);
    applyWeighting(b, s, top, int64_t{firstRow + count} * kRunTile - 2);
    // Similarity changes the opacities, so the notes loadTile took of uniform tiles no longer hold
    // and are cleared for the rows just loaded. The edge modes change coverage, which has no note.
    if (filter_.maskMode == static_cast<int32_t>(MaskMode::similarity)) {
        const size_t perRow =
            static_cast<size_t>(window_.widthTiles) * static_cast<size_t>(channels_ + 1) * 2;
        std::fill_n(uniformInfo_.begin() + static_cast<int64_t>(perRow) * firstRow,
                    static_cast<int64_t>(perRow) * count, uint16_t{0});
    }
}

// Moves the rows still needed to the top, together with their tile flags and uniform pairs, which
// must stay in step with the samples. The rows freed at the bottom are the next load's to fill.
void FilterBuffRun::scroll(int32_t rows) {
    const auto samples = static_cast<size_t>(int64_t{rows} * kRunTile * layout_.rowStride);
    const auto tiles = static_cast<size_t>(rows) * static_cast<size_t>(window_.widthTiles);
    runShiftUp(coverage_, samples);
    runShiftUp(sourceOpacity_, samples);
    runShiftUp(resultOpacity_, samples);
    for (auto& s : source_) runShiftUp(s, samples);
    for (auto& r : result_) runShiftUp(r, samples);
    runShiftUp(tileFlags_, tiles);
    runShiftUp(uniformInfo_, tiles * static_cast<size_t>(channels_ + 1) * 2);
}

void FilterBuffRun::writeTile(int32_t row, int32_t column, const BoundRect* area) {
    const IntPoint p = imageOrigin(row, column);
    const int64_t stride = layout_.rowStride;
    const int64_t base = int64_t{row} * kRunTile * stride + int64_t{column} * kRunTile;
    auto take = [&](std::span<const uint16_t> buffer, PixBlk16& t) {
        uint16_t* out = t.overwritableData();
        const uint16_t* in = buffer.data() + base;
        if (orientation_ == 0) {
            for (int32_t v = 0; v < kRunTile; ++v)
                std::memcpy(out + v * kRunTile, in + v * stride, kRunTile * sizeof(uint16_t));
        } else {
            for (int32_t v = 0; v < kRunTile; ++v)
                for (int32_t u = 0; u < kRunTile; ++u)
                    out[runTileIndex(orientation_, u, v)] = in[v * stride + u];
        }
        t.dirty = 1;
        t.compact();
    };
    PixBlk16 cover(0);
    take(coverage_, cover);
    // Without coverage there is nothing to commit, and the colour planes need not be gathered.
    if (cover.isUniform(0)) return;
    PixBlk16 opacity(0);
    take(resultOpacity_, opacity);
    TileList fresh;
    fresh.resize(channels_);
    for (int32_t c = 0; c < channels_; ++c) take(result_[static_cast<size_t>(c)], fresh[c]);

    // Without an opacity plane the old opacity counts as full.
    PixBlk16 oldOpacity(0xFFFF);
    if (plane_ && plane_->tileIntersects(p)) {
        plane_->readTile16(oldOpacity, p);
        oldOpacity.compact();
    }
    // A tile that was entirely transparent and stays so is left as it was: the commit would
    // empty its colour tiles, and the colour it hides (also outside the selection) must survive
    // for the day the tile is made visible again.
    if (plane_ && oldOpacity.isUniform(0) && opacity.isUniform(0)) return;
    TileList old;
    // Where the result replaces the whole tile (full coverage and opacity, no opacity plane, a
    // commit that weighs colour by them) the old colour is not read: the commit keeps none of it.
    const bool replaced = !eightBitPlanes_.empty() && !plane_ && cover.isUniform(0xFFFF) &&
                          opacity.isUniform(0xFFFF) && target_.tileIntersects(p) &&
                          (commitMode_ == mergeColourAndTransparency || commitMode_ == mergeColour);
    if (replaced) {
        // Zero tiles take the place of the old colour, so the list still has one entry per
        // channel.
        for (int32_t c = 0; c < channels_; ++c) old.append(PixBlk16(0));
    } else {
        target_.getTilesChecked(old, p);
    }
    if (rgbForm_) {
        RgbTiles rgb;
        rgb.r = fresh[0];
        rgb.g = fresh[1];
        rgb.b = fresh[2];
        // eightBitPlanes_ is empty in RGB form, so old holds tiles read from the target here and
        // not the zero tiles from above.
        TileList back(old);
        setChannelsFromRGB(back, format_, rgb);
        fresh = back;
    }
    filter_.writeBackTile(commitMode_, old, oldOpacity, fresh, opacity, cover, target_, plane_, p,
                          area);
}

void FilterBuffRun::writeBand(int32_t rows) {
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < window_.widthTiles; ++j) {
            // The band also holds margin tiles, which were loaded for reading; with unswapped axes
            // they are skipped before writeTile does any work on them.
            if (!(orientation_ & 1)) {
                const IntPoint p = imageOrigin(i, j);
                const int32_t tx = runFloorDiv(p.x, kRunTile), ty = runFloorDiv(p.y, kRunTile);
                if (tx < tilesImage_.left || tx > tilesImage_.right || ty < tilesImage_.top ||
                    ty > tilesImage_.bottom)
                    continue;
            }
            writeTile(i, j, &workImage_);
        }
    }
}

void FilterBuffRun::writeMarked() {
    auto& map = filter_.changeMap_;
    // A preview can come before the buffers exist; there is nothing to write then.
    if (map.empty() || coverage_.empty()) return;
    for (int32_t i = 0; i < window_.heightTiles; ++i)
        for (int32_t j = 0; j < window_.widthTiles; ++j) {
            const size_t at = static_cast<size_t>(i) * static_cast<size_t>(window_.widthTiles) +
                              static_cast<size_t>(j);
            if (at >= map.size() || map[at] == 0) continue;
            writeTile(i, j, nullptr);
            // With the mark cleared, the next preview writes only tiles changed since this one.
            map[at] = 0;
        }
}

FilterRows FilterBuffRun::rowsAt(int32_t y) {
    const int64_t at = sampleIndex(work_.left, y);
    // The row pointers live in members that each call refills, so the returned rows are valid
    // until the next call.
    sourceRows_.clear();
    resultRows_.clear();
    for (auto& s : source_) sourceRows_.push_back(s.data() + at);
    for (auto& r : result_) resultRows_.push_back(r.data() + at);
    FilterRows rows;
    rows.stride = layout_.rowStride;
    rows.width = work_.right - work_.left + 1;
    rows.x = work_.left;
    rows.y = y;
    rows.bufferX = originX_;
    rows.bufferY = originY_;
    rows.coverage = (area_ ? fullCoverage_ : coverage_).data() + at;
    rows.source = sourceRows_;
    rows.sourceOpacity = sourceOpacity_.data() + at;
    rows.result = resultRows_;
    rows.resultOpacity = resultOpacity_.data() + at;
    const int64_t column = int64_t{work_.left} - originX_;
    // In whole-image mode the map has a byte for each sample and moves with the row; in band mode
    // one row of bytes serves the whole tile row.
    rows.active = whole_ ? active_.data() + at : active_.data() + column;
    rows.uniform = uniformMap_.empty() ? nullptr : uniformMap_.data() + column * (channels_ + 1);
    return rows;
}

void FilterBuffRun::runBand() {
    filter_.progressBegin(engine_, work_.bottom - work_.top + 1);
    // Progress is reported about once per tile row: with a row step of 4, every 16 calls and for
    // 64 rows at a time.
    const int32_t period = std::max(1, kRunTile / rowStep_);
    const int32_t height = window_.heightTiles;
    bool mapsDue = true;
    int64_t calls = 0;
    int32_t y = work_.top;
    while (y <= work_.bottom) {
        if (calls % period == 0) filter_.progressStep(engine_, period * rowStep_);
        if (mapsDue) {
            // Both maps describe the buffer tile row that holds y, so they are rebuilt when the
            // window has moved and not for every row.
            const int32_t r = runFloorDiv(y - originY_, kRunTile);
            buildActiveMap(window_, tileFlags_, r, active_);
            if (!uniformMap_.empty())
                buildUniformMap(window_, uniformInfo_, channels_ + 1, r, uniformMap_);
            mapsDue = false;
        }
        filter_.dispatchRows(engine_, work_, rowsAt(y));
        ++calls;
        // The window moves when y enters another tile row: from 62 a step of 4 leads to 66, from
        // tile row 0 to 1.
        const int32_t before = runFloorDiv(y, kRunTile);
        y += rowStep_;
        if (y > work_.bottom) break;
        const int32_t after = runFloorDiv(y, kRunTile);
        if (after == before) continue;
        // A large step can skip more tile rows than the buffers hold; then all of them are written
        // and loaded afresh.
        const int32_t n = std::min(after - before, height);
        // Tile rows are committed as they leave the buffers. This has to happen before originY_
        // changes, because imageOrigin uses it to find the tiles' place in the image.
        writeBand(n);
        originY_ = (after - window_.top) * kRunTile;
        if (n < height) {
            scroll(n);
            // With 3 tile rows held and a move by one, rows 1 and 2 shift to 0 and 1, and row 2 is
            // loaded.
            load(height - n, n, false);
        } else {
            load(0, height, true);
        }
        mapsDue = true;
    }
}

void FilterBuffRun::runWhole() {
    const auto stride = static_cast<size_t>(layout_.rowStride);
    std::vector<uint8_t> tileRow(stride);
    for (int32_t r = window_.top; r < window_.heightTiles - window_.bottom; ++r) {
        buildActiveMap(window_, tileFlags_, r, tileRow);
        // The map of a tile row is the same for its 64 sample rows. The margin rows are not
        // visited and keep the 1 set by allocate.
        for (int32_t v = 0; v < kRunTile; ++v)
            std::copy(tileRow.begin(), tileRow.end(),
                      active_.begin() +
                          static_cast<int64_t>((int64_t{r} * kRunTile + v) * layout_.rowStride));
    }
    if (!uniformMap_.empty())
        buildUniformMap(window_, uniformInfo_, channels_ + 1, window_.top, uniformMap_);
    // One call covers the whole area: the kernel gets the top row and walks down by the stride
    // itself.
    filter_.dispatchRows(engine_, work_, rowsAt(work_.top));
}

void FilterBuffRun::execute() {
    allocate();
    const int32_t passes = filter_.passCount();
    filter_.progressBegin(engine_, passes);
    for (int32_t pass = 0; pass < passes; ++pass) {
        filter_.passIndex = pass;
        // Set again in each pass, since runBand moves originY_. The load that follows reads the
        // target anew, so a later pass works on what the earlier one committed.
        originX_ = (tiles_.left - window_.left) * kRunTile;
        originY_ = (tiles_.top - window_.top) * kRunTile;
        load(0, window_.heightTiles, true);
        if (whole_)
            runWhole();
        else
            runBand();
        // Earlier passes keep the source buffers because the next load writes into them.
        if (pass == passes - 1) releaseSources();
        if (whole_) {
            // FilterBuffAll answers this with writeMarkedTiles, so the final commit takes the same
            // path as a preview during the kernel; it relies on run_ still being set by apply.
            filter_.preview(engine_);
        } else {
            // runBand commits the rows that leave the window; those still held after the last
            // kernel call are written here.
            writeBand(window_.heightTiles);
            filter_.progressEnd(engine_);
        }
    }
    filter_.progressEnd(engine_);
}

}  // namespace JQ::Pinsel
