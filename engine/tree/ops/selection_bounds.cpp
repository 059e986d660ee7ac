/*
 * Narrows a node's pixel and tile range to where the product of the visible selection channels can
 * be other than 0. selectionTileBounds starts from the node's whole extent and lets planesSameArea
 * choose the way: equal areas lead to the intersection of all content bounds, differing ones to
 * the bounds of the smallest channel alone. Either range may be too large but drops no covered
 * pixel, because the product is 0 outside each single channel. Rectangles have inclusive corners.
 */
#include "engine/tree/ops/selection_bounds.h"

namespace JQ {

namespace {

int64_t areaOf(const FBitmap& c) {
    // Widened before the multiplication, so that large sides do not overflow 32 bits.
    return static_cast<int64_t>(c.width) * c.height;
}

bool takesPart(const FBitmap* c) {
    return c && c->visible;
}

// Content bounds against 0 in the parent's coordinates; invalid for an empty channel.
BoundRect placedContentBounds(FBitmap& c) {
    BoundRect b;
    c.contentBounds(b, 0);
    if (b.valid()) b.offset(c.offset);
    return b;
}

BoundRect tilesOf(const BoundRect& pixels) {
    BoundRect t = pixels;
    t.divFloor(64, 64);
    return t;
}

void setInvalid(BoundRect& r) {
    r.set(0, 0, 0, 0, false);
    r.setValid(false);
}

}  // namespace

bool planesSameArea(int32_t& sameArea, ChannelList channels) {
    const FBitmap* previous = nullptr;
    for (const FBitmap* c : channels) {
        if (!takesPart(c)) continue;
        if (c->unbounded) return false;
        // Areas are compared, not sides: 200 x 50 and 100 x 100 both give 10000 and pass as equal.
        if (previous && areaOf(*previous) != areaOf(*c)) {
            sameArea = 0;
            return true;
        }
        previous = c;
    }
    sameArea = 1;
    return previous != nullptr;
}

bool smallestPlane(int32_t& index, ChannelList channels) {
    int32_t best = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(channels.size()); ++i) {
        const FBitmap* c = channels[i];
        if (!takesPart(c) || c->unbounded) continue;
        if (best < 0 || areaOf(*c) < areaOf(*channels[best])) best = i;
    }
    if (best < 0) return false;
    index = best;
    return true;
}

void planesContentBounds(BoundRect& pixels, BoundRect& tiles, ChannelList channels) {
    setInvalid(pixels);
    setInvalid(tiles);
    bool first = true;
    for (FBitmap* c : channels) {
        if (!takesPart(c) || c->unbounded) continue;
        const BoundRect b = placedContentBounds(*c);
        // The first channel's bounds are only stored; later ones shrink pixels in place, and the
        // first empty result ends the search with both outputs invalid.
        if (!b.valid() || (!first && !pixels.intersectWith(b))) {
            setInvalid(pixels);
            return;
        }
        if (first) pixels.assign(b, true);
        first = false;
    }
    if (pixels.valid()) tiles = tilesOf(pixels);
}

bool selectionTileBounds(BoundRect& pixels, BoundRect& tiles, const FBitmap& node,
                         ChannelList channels, IntPoint nodeOrigin) {
    const IntPoint o = nodeOrigin;
    // Corners are inclusive and tiles are floored: a node 100 wide at x -10 covers pixels -10 to
    // 89 and tiles -1 to 1.
    pixels.set(o.x, o.y, o.x + node.width - 1, o.y + node.height - 1, false);
    tiles.set(floorDiv(o.x, 64), floorDiv(o.y, 64), floorDiv(pixels.right, 64),
              floorDiv(pixels.bottom, 64), false);
    int32_t sameArea = 0;
    if (!planesSameArea(sameArea, channels)) return false;
    if (sameArea) {
        BoundRect p, t;
        planesContentBounds(p, t, channels);
        if (!p.valid()) {
            setInvalid(pixels);
            setInvalid(tiles);
            return true;
        }
        pixels.intersectWith(p);
        tiles.intersectWith(t);
        return true;
    }
    int32_t index = 0;
    if (!smallestPlane(index, channels)) return false;
    const BoundRect b = placedContentBounds(*channels[index]);
    if (!b.valid()) {
        setInvalid(pixels);
        setInvalid(tiles);
        return true;
    }
    pixels.intersectWith(b);
    tiles.intersectWith(tilesOf(b));
    return true;
}

}  // namespace JQ
