/*
 * Gathers a node's zoomed-out coverage and samples its channel tiles, by running the sampler on
 * the callbacks for that node. Coverage is built in a fixed order: own opacity, visible children,
 * mask, bounds, layer opacity. Children recurse at positions moved by their offsets. For a node's
 * own tiles the coverage comes first, because it weights the power-of-two reductions and a
 * coverage of 0 ends the work.
 */
#include "engine/tree/ops/opacity_builder.h"
#include "engine/tree/render/scaled_composite.h"
#include "engine/tree/render/scaled_fetches.h"
#include "engine/tree/render/scaled_sampler.h"
#include "engine/tree/render/tile_reductions.h"

namespace JQ {

void readOpequeTileScaled(FBitmap& node, PixBlk16& coverage, ScaledPoint p, int32_t flags,
                          int32_t count, float scale) {
    OpacityBuilder b(coverage);
    const std::span<const PixBlk8> plain;
    if (flags & FBitmap::opOwnOpacity) {
        PixBlk16 own;
        sampleScaledTile(p, count, scale, own, coverageSourceFetch(node), plain, false);
        b.set(own);
        // An empty own coverage settles the result only when no child can add to it, since
        // children are united with it below.
        const bool noChildren = !(flags & FBitmap::opChildren) || node.childCount() == 0;
        if (b.empty() && noChildren) return;
    }
    if (flags & FBitmap::opChildren) {
        for (FBitmap* c : node.children()) {
            if (!c->visible) continue;
            PixBlk16 cover;
            readOpequeTileScaled(*c, cover, movedBy(p, c->offset), FBitmap::opAll, count, scale);
            if (!b.isSet())
                b.set(cover);
            else if (!cover.isUniform(0))
                coverage.copyUnderMask(nullptr, 0xFFFF, cover);  // union of coverages
        }
        // The later parts can only reduce coverage, so an empty union is already the answer.
        if (b.isSet() && b.empty()) return;
    }
    if (flags & FBitmap::opMask) {
        FBitmap* mask = node.mask;
        if (mask && mask->visible) {
            PixBlk16 m;
            sampleScaledTile(movedBy(p, mask->offset), count, scale, m, tileReadFetch(*mask), plain,
                             false);
            b.combine(m);
            if (b.empty()) return;
        } else if (!b.isSet()) {
            // Without a visible mask nothing is cut away, so a coverage that no earlier part has
            // set starts out full.
            b.set(PixBlk16(0xFFFF));
        }
    }
    if ((flags & FBitmap::opClip) && !node.unbounded) {
        PixBlk16 inside;
        sampleScaledTile(p, count, scale, inside, boundsMaskFetch(node), plain, false);
        b.combine(inside);
    }
    if (flags & FBitmap::opLayerOpacity) {
        if (!b.isSet())
            b.set(PixBlk16(node.opacity));
        else
            coverage.scale(node.opacity);
    }
    coverage.dirty = 1;
    if (coverage.hasBlock()) coverage.compact();
    coverage.dirty = 0;
}

void readNodeTilesScaled(FBitmap& node, ScaledPoint p, TileList& tiles, PixBlk16& coverage,
                         int32_t count, float scale) {
    const int32_t channels = node.getChannelColors().size();
    tiles.resize(channels);
    const bool weighted = isPowerOfTwoFactor(count);
    std::span<const PixBlk8> cover;
    if (weighted) {
        const ScaledSource src = scaledSourceRect(p, count, scale);
        // The coverage tiles have a table of their own because sampling each channel overwrites
        // the source table, while every channel still needs them as weights.
        PixBlk8Array& table = coverageTable();
        fetchTileBlock(coverageSourceFetch(node), {src.pixels.left, src.pixels.top}, count, count,
                       table);
        cover = {table.data(), static_cast<size_t>(table.size())};
        PixBlk8 reduced;
        reduceByDecimation(count, cover, reduced);
        coverage.copyFrom(reduced);
    } else {
        sampleScaledTile(p, count, scale, coverage, coverageSourceFetch(node), {}, false);
    }
    if (coverage.isUniform(0)) return;
    for (int32_t i = 0; i < channels; ++i)
        sampleScaledTile(p, count, scale, tiles[i], channelFetch(node, i), cover, false);
}

}  // namespace JQ
