/*
 * Builds coverage planes from seed points: a click floods once, while a lasso floods from its
 * first vertex and then from points less than a pixel apart along its segments. Each seed must
 * pass seedAccepted before fillConnectedRegion runs, and the separate planes are screened into one
 * result. The global mode replaces these floods with a single colour range test, and clipToLasso
 * multiplies the result by the filled polygon. Planes carry offsets relative to the target layer,
 * so combining two of them means converting through both offsets. Growth comes last, on the
 * finished plane.
 */
#include "engine/pinsel/fill/form_flood.h"

#include <cmath>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/fill/color_range.h"
#include "engine/pinsel/fill/region_fill.h"
#include "engine/storage/region/grow_mask.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/scans/polygon_fill.h"

namespace JQ::Pinsel {

namespace {

// With 64-pixel tiles, x = 130 gives 128; seedAccepted subtracts this origin to index inside the
// tile.
IntPoint floodTileOrigin(IntPoint p) {
    return {floorDiv(p.x, kTileSide) * kTileSide, floorDiv(p.y, kTileSide) * kTileSide};
}

std::unique_ptr<FBitmap> floodPlane(int32_t width, int32_t height) {
    return std::unique_ptr<FBitmap>(FBitmap::createPlane(width, height, 0, 16, nullptr));
}

// result becomes result + c x (65535 - result) wherever c covers: a full layer through c.
void floodMergeInto(FBitmap& result, FBitmap& coverage) {
    // Converts between the two planes' own coordinates. With result at offset 0 and coverage at
    // offset -10, shift is -10 and result pixel 5 reads coverage pixel 15.
    const IntPoint shift{coverage.offset.x - result.offset.x, coverage.offset.y - result.offset.y};
    PixBlk16 mine;
    PixBlk16 theirs;
    for (int32_t y = 0; y < result.height; y += kTileSide) {
        for (int32_t x = 0; x < result.width; x += kTileSide) {
            bool touched = false;
            result.readTile16(mine, {x, y});
            for (int32_t j = 0; j < kTileSide; ++j) {
                for (int32_t i = 0; i < kTileSide; ++i) {
                    const IntPoint q{x + i - shift.x, y + j - shift.y};
                    // The planes can differ in size and position, so pixels beyond the coverage
                    // plane count as 0.
                    const uint16_t c = coverage.contains(q) ? coverage.getPixel(q) : 0;
                    if (c == 0) continue;
                    // Screening lets overlapping floods add up without passing 65535: two half
                    // coverages give about three quarters.
                    mine.setSample(i, j, screen16(mine.getPix(i, j), c));
                    touched = true;
                }
            }
            if (touched) result.writeTile(mine, {x, y}, false);
        }
    }
}

}  // namespace

bool FormFlood::seedAccepted(FBitmap& layer, IntPoint p) {
    // The transparent test runs first. In the combined mode a seed that fails it still gets the
    // white test below, while the purely transparent mode refuses it at once.
    if (seedMode == seedTransparent || seedMode == seedTransparentOrWhite) {
        PixBlk16 opacity(0);
        const IntPoint o = floodTileOrigin(p);
        readOpequeTile(layer, opacity, o, FBitmap::opAll);
        if (opacity.getPix(p.x - o.x, p.y - o.y) <= opacityThreshold) return true;
        if (seedMode == seedTransparent) return false;
    } else if (seedMode != seedPaperWhite) {
        return true;
    }
    TileList channels;
    PixBlk16 opacity(0);
    const IntPoint o = floodTileOrigin(p);
    readCompositeTiles(layer, channels, opacity, o);
    const int32_t x = p.x - o.x;
    const int32_t y = p.y - o.y;
    if (opacity.getPix(x, y) < opacityThreshold) return false;
    for (int32_t i = 0; i < channels.size(); ++i) {
        const int32_t v = channels[i].getPix(x, y);
        // Three channels are judged as light, where white is near 65535; other channel counts are
        // judged as ink, where white is near 0. With the threshold 2048, white means at least
        // 63487 in each of three channels, or at most 2048 otherwise.
        const bool ink =
            channels.size() == 3 ? v < 0xFFFF - opacityThreshold : v > opacityThreshold;
        if (ink) return false;
    }
    return true;
}

void FormFlood::fillAt(Engine& engine, const TmpPoint& p, std::unique_ptr<FBitmap>& out,
                       const BoundRect* clip, const PixVec* referenceColour,
                       const uint16_t* referenceOpacity) {
    // Cleared first, so that every early return below leaves the caller with null.
    out.reset();
    FBitmap* layer = engine.target;
    if (!layer) return;
    TmpPoint at = p;
    IntPoint placed{0, 0};
    FBitmap* ref = referenceLayer.bitmap;
    // The reference layer has its own coordinates. With a target offset of 30, point 5 is examined
    // at 35, and the plane's offset of -30 maps the result back to 5.
    if (ref && ref->parent) {
        at.x += static_cast<float>(layer->offset.x);
        at.y += static_cast<float>(layer->offset.y);
        placed = {-layer->offset.x, -layer->offset.y};
        layer = ref;
    }
    // Tested before the conversion to integers, which truncates towards zero and would turn -0.5
    // into pixel 0.
    if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(layer->width) ||
        at.y >= static_cast<float>(layer->height))
        return;
    const IntPoint seed{static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
    if (!seedAccepted(*layer, seed)) return;
    std::unique_ptr<FBitmap> plane = floodPlane(layer->width, layer->height);
    if (!plane) return;
    plane->offset = placed;
    // A reference counts only as a pair; with one half missing, the seed's own colour and opacity
    // are used.
    const bool both = referenceColour && referenceOpacity;
    // Success also covers a region where nothing qualified, so out may be a plane without
    // coverage. On failure the plane is dropped together with anything already written to it.
    if (fillConnectedRegion(*plane, *layer, seed, static_cast<uint16_t>(tolerance), edgeWidth, clip,
                            &engine, both ? referenceColour : nullptr,
                            both ? referenceOpacity : nullptr, nullptr))
        out = std::move(plane);
}

void FormFlood::extendRange(Engine& engine, std::unique_ptr<FBitmap>& inOut) {
    if (rangeExtension < 1 || !inOut) return;
    // The grown mask is a separate bitmap, so the position is carried over by hand. If growing
    // yields null, inOut stays as it was.
    const IntPoint at = inOut->offset;
    std::unique_ptr<FBitmap> grown(growMask(*inOut, rangeExtension, false, &engine));
    if (!grown) return;
    grown->offset = at;
    inOut = std::move(grown);
}

void FormFlood::coverageAt(DocImageState* /*doc*/, Engine& engine, const TmpPoint& p,
                           std::unique_ptr<FBitmap>& out) {
    fillAt(engine, p, out, nullptr, nullptr, nullptr);
    extendRange(engine, out);
}

void FormFlood::coverage(DocImageState* /*doc*/, Engine& engine, std::unique_ptr<FBitmap>& out) {
    out.reset();
    FBitmap* layer = engine.target;
    if (vertices.count == 0 || !layer) return;
    BoundRect work;
    work.set(0, 0, layer->width - 1, layer->height - 1, false);
    if (clipToLasso) {
        float l = vertices[0].x, t = vertices[0].y, r = l, b = t;
        for (int32_t i = 1; i < vertices.count; ++i) {
            l = std::min(l, vertices[i].x);
            t = std::min(t, vertices[i].y);
            r = std::max(r, vertices[i].x);
            b = std::max(b, vertices[i].y);
        }
        BoundRect box;
        box.set(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r),
                static_cast<int32_t>(b), false);
        // A lasso box that misses the layer marks work invalid, and the clipping step further down
        // then returns without a result.
        if (!work.intersectWith(box)) work.setValid(false);
    }
    const IntPoint first{static_cast<int32_t>(vertices[0].x), static_cast<int32_t>(vertices[0].y)};
    PixVec firstColour;
    if (layer->contains(first)) layer->getColor(first, firstColour);
    // A first vertex outside the layer gets opacity 0, which makes later floods match by opacity
    // instead of colour.
    const uint16_t firstOpacity = !layer->contains(first) ? 0
                                  : layer->opequePlane    ? layer->opequePlane->getPixel(first)
                                                          : 0xFFFF;
    std::unique_ptr<FBitmap> result;
    if (selectGlobally) {
        result = floodPlane(layer->width, layer->height);
        if (result)
            selectColorRange(*result, *layer, firstColour, firstOpacity, tolerance, softness,
                             work.valid() ? &work : nullptr, &engine);
    } else {
        fillAt(engine, vertices[0], result, &work, nullptr, nullptr);
    }
    // A refused first vertex does not end the lasso: an empty plane lets later points add their
    // regions.
    if (!result) result = floodPlane(layer->width, layer->height);
    if (!result) return;
    try {
        if (!selectGlobally) {
            engine.begin(vertices.count, nullptr);
            for (int32_t v = 1; v < vertices.count; ++v) {
                const TmpPoint a = vertices[v - 1];
                const TmpPoint d{vertices[v].x - a.x, vertices[v].y - a.y};
                // Keeps the spacing below one pixel: a segment of length 10 gives 11 steps of
                // 10/11. The loop stops short of the end vertex, which the next segment takes as
                // its start.
                const int32_t k = static_cast<int32_t>(d.length()) + 1;
                for (int32_t j = 0; j < k; ++j) {
                    const TmpPoint q{a.x + static_cast<float>(j) * (d.x / static_cast<float>(k)),
                                     a.y + static_cast<float>(j) * (d.y / static_cast<float>(k))};
                    const IntPoint qi{static_cast<int32_t>(q.x) - result->offset.x,
                                      static_cast<int32_t>(q.y) - result->offset.y};
                    // Points already at least half covered are skipped, which saves a full flood
                    // for nearly every point of a path inside one region.
                    if (result->contains(qi) && result->getPixel(qi) >= 0x8000) continue;
                    std::unique_ptr<FBitmap> more;
                    // With the lasso clip, each point is compared with the first vertex's colour;
                    // otherwise each point spreads from its own colour.
                    fillAt(engine, q, more, &work, clipToLasso ? &firstColour : nullptr,
                           clipToLasso ? &firstOpacity : nullptr);
                    if (more) floodMergeInto(*result, *more);
                }
                engine.step(1);
            }
            engine.end();
        }
        if (clipToLasso) {
            if (!work.valid()) return;
            std::unique_ptr<FBitmap> clipped = floodPlane(work.width(), work.height());
            if (!clipped) return;
            TmpPolygon moved = vertices;
            // The clipped plane starts at the corner of work, so the polygon moves by the same
            // amount.
            moved.offset({-static_cast<float>(work.left), -static_cast<float>(work.top)});
            fillPolygon(*clipped, moved, PixVec(uint16_t{0xFFFF}), 0, false, 0);
            // Keep the polygon's coverage only where the fill found something.
            bool any = false;
            for (int32_t y = 0; y < clipped->height; ++y) {
                for (int32_t x = 0; x < clipped->width; ++x) {
                    const uint16_t poly = clipped->getPixel({x, y});
                    if (poly == 0) continue;
                    // Goes from the clipped plane through target coordinates to result's own: x =
                    // 5 with work.left = 100 is target 105, and 125 in a result at offset -20.
                    const IntPoint r{x + work.left - result->offset.x,
                                     y + work.top - result->offset.y};
                    const uint16_t v =
                        mulCoverage(poly, result->contains(r) ? result->getPixel(r) : 0);
                    clipped->setPixel({x, y}, v, false);
                    any = any || v != 0;
                }
            }
            if (!any) return;
            clipped->offset = {work.left, work.top};
            result = std::move(clipped);
        }
    } catch (Err err) {
        // out was cleared at the start and is assigned after this block, so a cancelled run
        // returns null.
        if (err != errCancelled) throw;
        return;
    }
    // Growth follows the lasso clip, so grown pixels are not cut by the polygon again.
    out = std::move(result);
    extendRange(engine, out);
}

}  // namespace JQ::Pinsel
