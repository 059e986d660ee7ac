/*
 * Samples three overlays of a view at its zoom: floating selections, selection channels and the
 * edit list. Each has a function that wraps its list in the root as a tile fetcher, which
 * sampleScaledTile calls for the document tiles under the screen tile. The floating overlay keeps
 * its 16-bit samples, while the two outlines share one helper that turns them into bits. The
 * fetchers hold the root by reference, so they must not outlive it.
 */
#include "engine/tree/render/overlays.h"

#include "engine/tree/render/scaled_sampler.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/coverage_bits.h"

namespace JQ {

namespace {

// Selection channel samples are tested against half of the 16-bit range to become outline bits.
constexpr uint16_t kOutlineThreshold = 0x8000;

FBitmapRoot* rootOf(FBitmap& node) {
    // A node without a root pointer is tried as the root itself; the cast gives null when the top
    // node is of another type.
    return dynamic_cast<FBitmapRoot*>(node.root ? node.root : &node);
}

IntPoint relativeTo(IntPoint origin, const FBitmap& n) {
    IntPoint at;
    // Uses the absolute offset, so that the position is right however deep the node lies in the
    // tree.
    n.absoluteOffset(at, false);
    return {origin.x - at.x, origin.y - at.y};
}

// The union of the floating selections' 16-bit tiles, each at its own position.
TileFetch floatingCoverage(FBitmapRoot& root) {
    return [&root](PixBlk8& out, IntPoint origin) {
        PixBlk16 all(0);
        for (FBitmap* f : root.floatingList) {
            PixBlk16 t;
            f->getBlkChecked(t, relativeTo(origin, *f));
            all.copyUnderMask(nullptr, 0xFFFF, t);
        }
        out.convertFrom16(all);
    };
}

// The union of the visible selection channels' outline bits, 255 where set.
TileFetch selectionCoverage(FBitmapRoot& root) {
    return [&root](PixBlk8& out, IntPoint origin) {
        PixBlk16 all(0);
        for (FBitmap* channel : root.selectionChannels) {
            if (!channel || !channel->visible) continue;
            PixBlk1 bits;
            // Each channel is read at the tile's position less its own offset, then joined with
            // the others: one channel with the bit set is enough.
            readCoverageBits(*channel, bits,
                             {origin.x - channel->offset.x, origin.y - channel->offset.y}, false,
                             kOutlineThreshold);
            PixBlk16 wide;
            wide.convertFrom1(bits);
            all.unionWith(wide);
        }
        out.convertFrom16(all);
    };
}

TileFetch editListCoverage(FBitmapRoot& root) {
    return [&root](PixBlk8& out, IntPoint origin) {
        PixBlk1 bits;
        root.editListMaskTile(bits, origin);
        out.convertFrom1(bits);
    };
}

void outline(FBitmap& node, PixBlk1& out, IntPoint screen, int32_t count, float scale,
             TileFetch (*source)(FBitmapRoot&)) {
    FBitmapRoot* root = rootOf(node);
    if (!root) {
        // No sample of 0 reaches the threshold of 1, so this clears every bit.
        out.fromThreshold(PixBlk16(0), 1);
        return;
    }
    PixBlk16 sampled;
    // The source function is called only here, after the null test, because it needs an existing
    // root.
    sampleScaledTile(scaledTilePosition(screen, count, scale), count, scale, sampled, source(*root),
                     {}, true);
    // With a threshold of 1, any sample that is not 0 sets its bit, however faint the sampling
    // made it.
    out.fromThreshold(sampled, 1);
}

}  // namespace

void floatingOverlayScaled(FBitmap& node, PixBlk16& out, IntPoint screen, int32_t count,
                           float scale) {
    FBitmapRoot* root = rootOf(node);
    if (!root) {
        out = PixBlk16(0);
        return;
    }
    sampleScaledTile(scaledTilePosition(screen, count, scale), count, scale, out,
                     floatingCoverage(*root), {}, false);
}

void selectionOverlayScaled(FBitmap& node, PixBlk1& out, IntPoint screen, int32_t count,
                            float scale) {
    outline(node, out, screen, count, scale, &selectionCoverage);
}

void editListOverlayScaled(FBitmap& node, PixBlk1& out, IntPoint screen, int32_t count,
                           float scale) {
    outline(node, out, screen, count, scale, &editListCoverage);
}

}  // namespace JQ
