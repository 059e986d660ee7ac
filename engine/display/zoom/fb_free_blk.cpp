/*
 * Turns a request for one target tile into the source tiles it needs and the arithmetic that
 * scales them. configure derives the maps, span size, mode and step tables from the scales. Each
 * render then calls setWindow and takes one of three paths: the renderer alone, a reduction of
 * factor x factor tiles, or gatherSpan, runPasses and storeTargets in that order. The span buffer
 * and its slots outlive a render, so a neighbouring target tile renders only the source tiles not
 * yet held; invalidateSlots must therefore follow a change to the image.
 */
#include "engine/display/zoom/fb_free_blk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/display/zoom/box_average.h"
#include "engine/tree/render/render_tile.h"

namespace JQ {

namespace {

constexpr int32_t kZoomTileSide = 64;
constexpr int32_t kZoomTilePixels = kZoomTileSide * kZoomTileSide;

// Rounds towards minus infinity, because a window may start at source pixel -1: that gives tile
// -1, where plain division would give 0. Likewise -64 gives -1 and -65 gives -2.
int32_t floorDiv64(int32_t v) {
    return v >= 0 ? v / kZoomTileSide : -((-v + kZoomTileSide - 1) / kZoomTileSide);
}

// Describes the box between two neighbouring map positions. From 2 and 8/16 to 5 and 4/16, inner
// is 2 (pixels 3 and 4), the length is 3 x 16 - 8 + 4 = 44 sixteenths, or 2.75 pixels, and the
// reciprocal is 4096 / 44 = 93.
template <class Step>
Step reduceStepOf(const ScaleMapEntry& here, const ScaleMapEntry& next, bool pastTarget,
                  int32_t unit) {
    Step step;
    step.frac0 = here.frac;
    step.frac1 = next.frac;
    step.inner = pastTarget ? -1 : next.source - here.source - 1;
    const int32_t length = (step.inner + 1) * 16 - step.frac0 + step.frac1;
    // An empty box gets reciprocal 0, which also keeps the division away from a zero length.
    step.reciprocal = step.inner < 0 || length <= 0 ? 0 : 4096 / length;
    step.advance = unit * (next.source - here.source);
    return step;
}

// One axis's steps: box steps when reducing, else enlarge steps whose blends the positions'
// fractions pick (the copies without smoothing); unit is one source pixel's move.
template <class ReduceStep, class EnlargeStep, class Blend>
void buildAxisSteps(const std::vector<ScaleMapEntry>& map, int32_t count, int32_t targetLength,
                    bool reduce, bool smooth, int32_t unit, const std::array<Blend, 16>& alpha,
                    const std::array<Blend, 16>& plain, Blend copyAlpha, Blend copyPlain,
                    std::vector<ReduceStep>& reduceSteps, std::vector<EnlargeStep>& enlargeSteps) {
    if (reduce) {
        for (int32_t i = 0; i < count; ++i)
            reduceSteps.push_back(
                reduceStepOf<ReduceStep>(map[i], map[i + 1], i >= targetLength, unit));
        return;
    }
    // running follows the source pixel of the current target position. Enlarging moves the source
    // by 0 or 1 per target pixel, so one unit is enough: for sources 0, 0, 1 the first step stays
    // and the second advances.
    int32_t running = map.empty() ? 0 : map[0].source;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = map[i].frac;
        EnlargeStep step{smooth ? alpha[k] : copyAlpha, smooth ? plain[k] : copyPlain, 0};
        if (map[i + 1].source != running) {
            step.advance = unit;
            ++running;
        }
        enlargeSteps.push_back(step);
    }
}

}  // namespace

// Runs the same reduction on red, green and blue in turn, through member pointers. tiles, and
// alphas when given, must hold n x n entries.
void reduceRgbFrom(RgbTiles& out, int32_t n, const RgbTiles* const* tiles,
                   const PixBlk16* const* alphas, bool subsample) {
    std::vector<const PixBlk16*> channel(static_cast<size_t>(n) * n);
    PixBlk16 RgbTiles::*members[3] = {&RgbTiles::r, &RgbTiles::g, &RgbTiles::b};
    for (auto member : members) {
        for (size_t i = 0; i < channel.size(); ++i) channel[i] = &(tiles[i]->*member);
        (out.*member).reduceFrom(n, channel.data(), alphas, subsample ? 1 : 0);
    }
}

FBFreeBlk::FBFreeBlk(FBitmap* src, double sx, double sy, bool smoothing, bool average,
                     bool averageInteger)
    : source(src),
      smooth(smoothing),
      averageReduce(average),
      averageIntegerReduce(averageInteger),
      scaleX(sx),
      scaleY(sy) {
    configure();
}

void FBFreeBlk::setOption(bool smoothing) {
    // An unchanged setting returns early so that the gathered source tiles stay usable; configure
    // would invalidate them. A changed one needs the full rebuild, since both the maps and the
    // blend choice depend on it.
    if (smoothing == smooth) return;
    smooth = smoothing;
    configure();
}

// The order matters: the maps need the target size, and the step tables need the maps and the span
// stride, so they are built last. Call this again after writing any of the option or scale fields
// directly.
void FBFreeBlk::configure() {
    if (!source) return;
    sourceWidth = source->width;
    sourceHeight = source->height;
    targetWidth = scaledLength(sourceWidth, scaleX);
    targetHeight = scaledLength(sourceHeight, scaleY);

    // The 64 extra entries let a window in the last tile read the position after its final pixel.
    // For a target width of 65 there are 2 tiles and so 128 steps; the last step reads entry 128,
    // the final one of 129.
    columnMap.resize(static_cast<size_t>(targetWidth) + kZoomTileSide);
    rowMap.resize(static_cast<size_t>(targetHeight) + kZoomTileSide);
    buildScaleMap(columnMap.data(), targetWidth, sourceWidth, targetWidth + kZoomTileSide, smooth);
    buildScaleMap(rowMap.data(), targetHeight, sourceHeight, targetHeight + kZoomTileSide, smooth);

    // Source tiles under 64 target pixels, plus one for a span straddling a tile boundary.
    spanTilesX = (static_cast<int32_t>(std::trunc(64 / scaleX + 0.999999)) + 63) / 64 + 1;
    // At scale 0.4, 64 target pixels cover 160 source pixels, which round up to 3 tiles, and the
    // spare one makes 4. At scale 3 they cover just over 21, giving 1 + 1 = 2.
    spanTilesY = (static_cast<int32_t>(std::trunc(64 / scaleY + 0.999999)) + 63) / 64 + 1;
    if (spanSlotCount != spanTilesX * spanTilesY) {
        spanSlotCount = spanTilesX * spanTilesY;
        tileSlots.assign(static_cast<size_t>(spanSlotCount) + 2, TileSlot{});
    }
    spanWidth = kZoomTileSide * spanTilesX;
    spanHeight = kZoomTileSide * spanTilesY;
    spanPixels = spanWidth * spanHeight;
    spanStride_ = spanWidth + 1;
    spanPlane_ = spanStride_ * (spanHeight + 1);
    spanBuffer_.assign(static_cast<size_t>(4) * spanPlane_ + spanStride_, 0);
    // Needed even when the slot count is unchanged: the scales may differ and the buffer was just
    // cleared, so old slots would describe samples that are gone.
    invalidateSlots();

    const ZoomModeChoice choice = chooseZoomMode(scaleX, scaleY);
    mode = choice.mode;
    factor = choice.factor;
    workColour_.clear();
    workAlpha_.clear();
    // Only whole reduction renders into separate work tiles; the general passes use the span
    // buffer.
    if (mode == ZoomMode::WholeReduce) {
        workColour_.resize(static_cast<size_t>(factor) * factor);
        workAlpha_.resize(static_cast<size_t>(factor) * factor);
    }
    buildStepTables();
}

void FBFreeBlk::buildStepTables() {
    // A scale of exactly 1 counts as reducing. From one whole pixel to the next the box is 16
    // sixteenths long with reciprocal 256, so this axis can be paired with one that enlarges.
    reduceX = scaleX <= 1;
    reduceY = scaleY <= 1;
    const int32_t columns = tilesAcross() * kZoomTileSide;
    const int32_t rows = tilesDown() * kZoomTileSide;
    columnReduceSteps.clear();
    columnEnlargeSteps.clear();
    rowReduceSteps.clear();
    rowEnlargeSteps.clear();
    // Room for one row of source pixels with four samples each. At scale 0.5 that is 4 + 128 + 2 =
    // 134 pixels, or 536 samples; runPasses grows it if a window needs more.
    const int32_t scratchPixels = reduceX ? 4 + static_cast<int32_t>(64 / scaleX) : 66;
    rowScratch_.assign(static_cast<size_t>(scratchPixels + 2) * 4, 0);

    // The two axes differ in their unit: a column step moves 4 samples along an interleaved row, a
    // row step moves one stride down a span plane.
    buildAxisSteps(columnMap, columns, targetWidth, reduceX, smooth, 4, interpolateColumnAlpha,
                   interpolateColumnPlain, &copyColumnAlpha, &copyColumnPlain, columnReduceSteps,
                   columnEnlargeSteps);
    buildAxisSteps(rowMap, rows, targetHeight, reduceY, smooth, spanStride_, interpolateRowsAlpha,
                   interpolateRowsPlain, &copyRowsAlpha, &copyRowsPlain, rowReduceSteps,
                   rowEnlargeSteps);
}

// On false the window fields keep their earlier values. The origin should be a multiple of 64,
// since the passes index the step tables up to 63 past it and those end at a whole tile.
bool FBFreeBlk::setWindow(IntPoint origin, int32_t margin) {
    const int32_t x = origin.x, y = origin.y;
    if (x < 0 || y < 0 || x >= targetWidth || y >= targetHeight) return false;
    windowX = x - margin;
    windowY = y - margin;
    lastX = x + 63;
    lastY = y + 63;
    // Without blending, a whole factor needs no map: at factor 3, target pixels 64 to 127 take
    // source pixels 21 to 42. This is the only place where whole enlargement departs from the
    // general path.
    if (mode == ZoomMode::WholeEnlarge && !smooth && margin == 0) {
        sourceX0 = (x - margin) / factor;
        sourceX1 = (x + 63) / factor;
        sourceY0 = (y - margin) / factor;
        sourceY1 = (y + 63) / factor;
    } else {
        auto bounds = [&](const std::vector<ScaleMapEntry>& map, int32_t start, double scale,
                          int32_t& first, int32_t& last) {
            first = start - margin < 0 ? -1 : map[start - margin].source;
            // Enlarging, a nonzero fraction blends in the following pixel, so that one belongs to
            // the window too. Reducing, the end is where the next window starts: position 128 with
            // fraction 0 ends at pixel 127, while 128 with fraction 4 still covers part of pixel
            // 128.
            if (scale > 1)
                last = map[start + 63].source + (map[start + 63].frac != 0 ? 1 : 0);
            else
                last = map[start + 64].source - (map[start + 64].frac == 0 ? 1 : 0);
        };
        bounds(columnMap, x, scaleX, sourceX0, sourceX1);
        bounds(rowMap, y, scaleY, sourceY0, sourceY1);
    }
    tileX0 = floorDiv64(sourceX0);
    tileX1 = floorDiv64(sourceX1);
    tileY0 = floorDiv64(sourceY0);
    tileY1 = floorDiv64(sourceY1);
    return true;
}

void FBFreeBlk::renderRGB(IntPoint origin, RgbTiles& colour, PixBlk16& alpha) {
    FBitmap* tree = source;
    renderRGBWith(origin, colour, alpha, [tree](IntPoint at, RgbTiles& c, PixBlk16& a) {
        // gatherSpan hands the same two tiles to each call, so they are cleared first to keep one
        // source tile's content out of the next.
        c.reset(0, 0, 0);
        a.setUniform(0);
        if (tree) renderTile(*tree, c, a, at, 1, 1.0f);
    });
}

// Outside the target only alpha is written, and colour keeps what it held; the same goes for a
// whole reduction whose alpha comes out uniformly 0. Callers should look at alpha before using the
// colour.
void FBFreeBlk::renderRGBWith(IntPoint origin, RgbTiles& colour, PixBlk16& alpha,
                              const SourceTileRenderer& render) {
    if (!setWindow(origin, 0)) {
        alpha.setUniform(0);
        return;
    }
    if (mode == ZoomMode::Copy) {
        ++sourceTilesRendered;
        render(origin, colour, alpha);
        return;
    }
    if (mode == ZoomMode::WholeReduce) {
        const int32_t n = factor;
        std::vector<const RgbTiles*> colours;
        std::vector<const PixBlk16*> alphas;
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) {
                const size_t i = static_cast<size_t>(r) * n + c;
                ++sourceTilesRendered;
                // At factor 2, the target tile at x = 64 is built from the source tiles at x = 128
                // and 192.
                render({origin.x * n + kZoomTileSide * c, origin.y * n + kZoomTileSide * r},
                       workColour_[i], workAlpha_[i]);
                colours.push_back(&workColour_[i]);
                alphas.push_back(&workAlpha_[i]);
            }
        // Alpha is reduced first because its result decides how colour is done: weighted by the
        // source alphas when it varies, unweighted when it is one nonzero value, not at all when
        // it is 0.
        alpha.reduceFrom(n, alphas.data(), nullptr, averageIntegerReduce ? 0 : 1);
        if (alpha.hasBlock())
            reduceRgbFrom(colour, n, colours.data(), alphas.data(), !averageIntegerReduce);
        else if (alpha.value != 0)
            reduceRgbFrom(colour, n, colours.data(), nullptr, !averageIntegerReduce);
        return;
    }

    const int32_t uniform = gatherSpan(render);
    // A fully transparent window skips the passes altogether. A uniform nonzero alpha needs no
    // weighting, so the passes run on colour only and the value is set directly at the end.
    if (uniform == 0) {
        colour.reset(0, 0, 0);
        alpha.setUniform(0);
        return;
    }
    const bool withAlpha = uniform < 0;
    runPasses(withAlpha);
    storeTargets(colour, alpha, withAlpha, static_cast<uint16_t>(uniform < 0 ? 0 : uniform));
}

int32_t FBFreeBlk::gatherSpan(const SourceTileRenderer& render) {
    // The passes also read the pixel just past the window (a box's weight-0 end, a blend's
    // neighbour): gather its tile too, so a seam between tiles reads real samples. The span
    // always has room for it; the clamp only guards the buffer.
    gatherX1_ = std::min(floorDiv64(sourceX1 + 1), tileX0 + spanTilesX - 1);
    gatherY1_ = std::min(floorDiv64(sourceY1 + 1), tileY0 + spanTilesY - 1);
    if (slotsValid) {
        // Looks for the new window's top left tile in the first row of slots. Index 0 means that
        // the tiles are already in place; a higher index means the window moved right. When it is
        // not found, the loop below still compares each slot by its own tile position.
        int32_t found = -1;
        for (int32_t i = 0; i < spanTilesX && found < 0; ++i) {
            const TileSlot& s = tileSlots[i];
            if (s.kind != TileSlot::Empty && s.tileX == tileX0 && s.tileY == tileY0) found = i;
        }
        if (found > 0) {
            // A step along a row of target tiles: keep the source tiles the windows share.
            const int32_t shift = found * kZoomTileSide;
            // With 4 tiles across and the new first tile at index 2, columns 128 to 255 move to 0
            // to 127 in all four planes, and the last two slots of each row become empty. The
            // ranges can overlap, hence memmove.
            for (int32_t p = 0; p < 4; ++p)
                for (int32_t r = 0; r < spanHeight; ++r) {
                    uint16_t* row = spanBuffer_.data() + p * spanPlane_ + r * spanStride_;
                    std::memmove(row, row + shift, (spanWidth - shift) * sizeof(uint16_t));
                }
            for (int32_t r = 0; r < spanTilesY; ++r) {
                TileSlot* row = tileSlots.data() + r * spanTilesX;
                std::copy(row + found, row + spanTilesX, row);
                std::fill(row + spanTilesX - found, row + spanTilesX, TileSlot{});
            }
        }
    } else {
        std::fill(tileSlots.begin(), tileSlots.end(), TileSlot{});
    }

    RgbTiles colour;
    PixBlk16 alpha;
    uint16_t scratch[kZoomTilePixels];
    bool allUniform = true;
    int32_t uniformValue = -1;
    for (int32_t ty = tileY0; ty <= gatherY1_; ++ty)
        for (int32_t tx = tileX0; tx <= gatherX1_; ++tx) {
            TileSlot& slot = tileSlots[(ty - tileY0) * spanTilesX + (tx - tileX0)];
            // A slot is trusted only if it holds exactly this tile; its samples then already lie
            // at the matching place in the buffer.
            if (slot.kind == TileSlot::Empty || slot.tileX != tx || slot.tileY != ty) {
                ++sourceTilesRendered;
                render({kZoomTileSide * tx, kZoomTileSide * ty}, colour, alpha);
                const PixBlk16* planes[4] = {&alpha, &colour.r, &colour.g, &colour.b};
                for (int32_t p = 0; p < 4; ++p) {
                    const uint16_t* samples = planes[p]->readData(scratch);
                    uint16_t* at = spanBuffer_.data() + p * spanPlane_ +
                                   (ty - tileY0) * kZoomTileSide * spanStride_ +
                                   (tx - tileX0) * kZoomTileSide;
                    for (int32_t r = 0; r < kZoomTileSide; ++r)
                        std::memcpy(at + r * spanStride_, samples + r * kZoomTileSide,
                                    kZoomTileSide * sizeof(uint16_t));
                }
                slot.tileX = tx;
                slot.tileY = ty;
                slot.kind = alpha.hasBlock() ? TileSlot::AlphaVaries : TileSlot::AlphaUniform;
                slot.alpha = alpha.hasBlock() ? 0 : alpha.value;
            }
            // The tile past the window is read only at weight 0: whether the window is of one
            // alpha is a question of its own tiles.
            if (tx > tileX1 || ty > tileY1) continue;
            // The starting value -1 means no tile seen yet, which keeps it apart from a true alpha
            // of 0. Two tiles of 0x8000 give 0x8000; a third of 0, or one that varies, makes the
            // result -1.
            if (slot.kind != TileSlot::AlphaUniform)
                allUniform = false;
            else if (uniformValue < 0)
                uniformValue = slot.alpha;
            else if (uniformValue != slot.alpha)
                allUniform = false;
        }
    slotsValid = true;
    zeroPastGathered();
    return allUniform ? uniformValue : -1;
}

void FBFreeBlk::zeroPastGathered() {
    // Past the gathered tiles (only where the span ends) the passes read transparent black.
    // Slots whose samples that overwrites can no longer be reused.
    const int32_t across = gatherX1_ - tileX0 + 1, down = gatherY1_ - tileY0 + 1;
    // With 2 tiles gathered across a span of 4, column 128 is zeroed. That is the first column of
    // the third slot, so the slot is emptied below. The spare column and row in the buffer keep
    // these writes inside it when the whole span is gathered.
    const int32_t cols = across * kZoomTileSide, rows = down * kZoomTileSide;
    for (int32_t p = 0; p < 4; ++p) {
        uint16_t* plane = spanBuffer_.data() + p * spanPlane_;
        for (int32_t r = 0; r <= rows; ++r) plane[r * spanStride_ + cols] = 0;
        std::fill(plane + rows * spanStride_, plane + rows * spanStride_ + cols + 1, 0);
    }
    for (int32_t r = 0; r < spanTilesY; ++r)
        for (int32_t c = 0; c < spanTilesX; ++c)
            if (r == down || c == across) tileSlots[r * spanTilesX + c] = TileSlot{};
}

void FBFreeBlk::runPasses(bool withAlpha) {
    const int32_t columns = sourceX1 - sourceX0 + 1;
    // Points at the window's first pixel in the alpha plane; the same pixel in red, green and blue
    // lies one, two and three planes further on.
    const uint16_t* src = spanBuffer_.data() + (sourceY0 - tileY0 * kZoomTileSide) * spanStride_ +
                          (sourceX0 - tileX0 * kZoomTileSide);
    uint16_t* target = targetPlanes_.data();
    // Both axes must agree for the copy path. A mix of reducing and enlarging goes through the two
    // passes below.
    if ((reduceY && reduceX && !averageReduce) || (!reduceY && !reduceX && !smooth)) {
        // Subsampling or nearest enlargement: each target pixel copies one source pixel.
        for (int32_t j = 0; j < kZoomTileSide; ++j) {
            const uint16_t* s = src;
            for (int32_t i = 0; i < kZoomTileSide; ++i) {
                for (int32_t p = 0; p < 4; ++p)
                    target[p * kZoomTilePixels + j * kZoomTileSide + i] = s[p * spanPlane_];
                // Column steps count interleaved samples, four per pixel, but a span plane holds
                // one sample per pixel, hence the division.
                s += (reduceX ? columnReduceSteps[windowX + i].advance
                              : columnEnlargeSteps[windowX + i].advance) /
                     4;
            }
            src += reduceY ? rowReduceSteps[windowY + j].advance
                           : rowEnlargeSteps[windowY + j].advance;
        }
        return;
    }
    // One pixel more than the window so a pass can read the pixel just past it.
    const int32_t scratchColumns = columns + 1;
    if (static_cast<size_t>(scratchColumns) * 4 > rowScratch_.size())
        rowScratch_.resize(static_cast<size_t>(scratchColumns) * 4, 0);
    // Each target row is made in two stages: the vertical step brings the source rows it covers to
    // one interleaved row, which horizontalPass then scales across. src advances by whole source
    // rows and may stay put when enlarging.
    for (int32_t j = 0; j < kZoomTileSide; ++j) {
        if (reduceY) {
            verticalReduce(src, rowReduceSteps[windowY + j], scratchColumns, withAlpha);
            src += rowReduceSteps[windowY + j].advance;
        } else {
            const RowEnlargeStep& step = rowEnlargeSteps[windowY + j];
            // The plain blend starts at the red plane, since a uniform alpha is not needed here.
            if (withAlpha)
                step.interpolateAlpha(rowScratch_.data(), src, spanPlane_, spanStride_,
                                      scratchColumns);
            else
                step.interpolatePlain(rowScratch_.data(), src + spanPlane_, spanPlane_, spanStride_,
                                      scratchColumns);
            src += step.advance;
        }
        horizontalPass(target + j * kZoomTileSide, withAlpha);
    }
}

void FBFreeBlk::verticalReduce(const uint16_t* src, const RowReduceStep& step, int32_t columns,
                               bool withAlpha) {
    uint16_t* out = rowScratch_.data();
    for (int32_t c = 0; c < columns; ++c, out += 4) {
        // boxAverage sees only pixel k and channel ch. Here k steps down the rows of a plane; in
        // horizontalPass the same arithmetic steps along the interleaved row.
        auto at = [&](int32_t k, int ch) -> uint32_t {
            return src[ch * spanPlane_ + k * spanStride_ + c];
        };
        boxAverage(at, step.frac0, step.frac1, step.inner, step.reciprocal, withAlpha, out);
    }
}

void FBFreeBlk::horizontalPass(uint16_t* targetRow, bool withAlpha) {
    const uint16_t* s = rowScratch_.data();
    if (reduceX) {
        for (int32_t i = 0; i < kZoomTileSide; ++i) {
            const ColumnReduceStep& step = columnReduceSteps[windowX + i];
            auto at = [&](int32_t k, int ch) -> uint32_t { return s[4 * k + ch]; };
            uint16_t out[4] = {};
            boxAverage(at, step.frac0, step.frac1, step.inner, step.reciprocal, withAlpha, out);
            // Without alpha the first target plane keeps old samples, which storeTargets does not
            // read.
            for (int32_t p = withAlpha ? 0 : 1; p < 4; ++p)
                targetRow[p * kZoomTilePixels + i] = out[p];
            s += step.advance;
        }
        return;
    }
    // The pass state carries the plane distance, so one blend call can write a pixel's channels
    // into separate target planes. The target moves by one for each pixel, the source only when
    // the step says so.
    ColumnPassState pass{s, targetRow, kZoomTilePixels};
    for (int32_t i = 0; i < kZoomTileSide; ++i) {
        const ColumnEnlargeStep& step = columnEnlargeSteps[windowX + i];
        (withAlpha ? step.interpolateAlpha : step.interpolatePlain)(pass);
        pass.source += step.advance;
        ++pass.target;
    }
}

void FBFreeBlk::storeTargets(RgbTiles& colour, PixBlk16& alpha, bool withAlpha,
                             uint16_t uniformAlpha) {
    PixBlk16* outputs[4] = {&alpha, &colour.r, &colour.g, &colour.b};
    for (int32_t p = 0; p < 4; ++p) {
        // Alpha was not computed in this case, so the value found by gatherSpan is set instead of
        // loading the plane.
        if (p == 0 && !withAlpha) {
            alpha.setUniform(uniformAlpha);
            continue;
        }
        outputs[p]->load(targetPlanes_.data() + p * kZoomTilePixels, 0);
        outputs[p]->compact();
    }
}

}  // namespace JQ
