#include "engine/tree/ops/composite_tiles.h"

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/ops/render_cache.h"
#include "engine/tree/scan/inline_array.h"

namespace JQ {

namespace {

constexpr int32_t kOwnContent = -1;  // the element of a node's own pixels
constexpr int32_t kNormalMode = 1;
constexpr float kFullScale = 1.0f;

struct Segment {
    int32_t first;
    int32_t last;
    uint8_t cached;
};

IntPoint inChild(IntPoint origin, const FBitmap& c) {
    return {origin.x - c.offset.x, origin.y - c.offset.y};
}

bool startsWithChildren(const FBitmap& node) {
    return node.isGroup() || node.kind() == kindRoot;
}

// The node's own channel tiles at the tile, or empty ones where the node is not.
void readOwnTiles(FBitmap& node, TileList& out, IntPoint origin) {
    if (!node.tileIntersects(origin)) {
        emptyChannelTiles(node, out);
        return;
    }
    node.syncStroke();
    node.getTiles(out, origin);
}

// Dirty maps of the elements at one cell of the node's grid.
class ElementDirt {
  public:
    ElementDirt(FBitmap& node, RenderCacheRow* cell, IntPoint tile)
        : node_(node), cell_(cell), tile_(tile) {}

    // True when the element changed at the tile; its flag is cleared and its entries dropped.
    bool takeDirty(int32_t element) {
        FBitmap::Cache* map = mapOf(element);
        if (!map || !map->isMarked(tile_)) return false;
        map->markTile(tile_, false);
        cell_->dropElement(element);
        return true;
    }

    // Whether any element of the range changed (flags left as they are).
    bool anyDirty(int32_t from, int32_t to) {
        for (int32_t e = from; e <= to; ++e) {
            FBitmap::Cache* map = mapOf(e);
            if (map && map->isMarked(tile_)) return true;
        }
        return false;
    }

  private:
    FBitmap::Cache* mapOf(int32_t element) {
        if (element == kOwnContent) return node_.tileCache;
        FBitmap* c = node_.child(element);
        // A new map has every tile marked: the child counts as changed until composited once.
        if (!c->parentTileCache)
            c->parentTileCache = std::make_unique<FBitmap::CacheFBitmap>(&node_).release();
        return c->parentTileCache;
    }

    FBitmap& node_;
    RenderCacheRow* cell_;
    IntPoint tile_;
};

// An element that needs a segment of its own: another mode, a filter, or another colour kind.
bool standsAlone(const FBitmap& node, const FBitmap& c) {
    return c.composeMode != kNormalMode || c.isFilterBitmap() ||
           c.channelColors.colorKind() != node.channelColors.colorKind();
}

void splitIntoSegments(FBitmap& node, RenderCacheRow* cell, IntPoint tile, int32_t first,
                       int32_t last, InlineArray<Segment, 16>& segments) {
    if (!cell) {
        segments.push({first, last, 0});
        return;
    }
    ElementDirt dirt(node, cell, tile);
    int32_t e = first;
    while (e <= last && dirt.takeDirty(e)) ++e;
    if (e == first && !dirt.anyDirty(first + 1, last)) {
        // Nothing changed here since the last composite: the whole range is looked up first,
        // which gives that composite back exactly.
        segments.push({first, last, 0});
        return;
    }
    int32_t open = first;
    if (e > 0) {
        segments.push({first, e - 1, 0});
        open = e;
    }
    const auto closeOpen = [&](int32_t end) {
        if (open <= end) segments.push({open, end, 0});
    };
    for (; e <= last; ++e) {
        if (e == kOwnContent) {
            dirt.takeDirty(e);
            continue;
        }
        FBitmap* c = node.child(e);
        refreshChannelColors(*c);
        const bool dirty = dirt.takeDirty(e);
        if (dirty || standsAlone(node, *c)) {
            closeOpen(e - 1);
            segments.push({e, e, 0});
            open = e + 1;
        }
    }
    closeOpen(last);
}

// A fully opaque mode-1 child. The class with the layer opacity bit never answers full, so the
// layer opacity is checked apart.
bool coversTile(FBitmap& c, IntPoint at) {
    return c.composeMode == kNormalMode && c.opacity == 0xFFFF &&
           c.tileOpacityClass(at, FBitmap::opAll & ~FBitmap::opLayerOpacity) == 0xFFFF;
}

// The elements of a segment that show at the tile, bottom first; a fully covering mode-1 child
// discards what lies below it.
void gatherElements(FBitmap& node, const Segment& s, IntPoint origin,
                    InlineArray<int32_t, 16>& gathered) {
    for (int32_t e = s.first; e <= s.last; ++e) {
        if (e == kOwnContent) {
            gathered.push(e);
            continue;
        }
        FBitmap* c = node.child(e);
        if (!c->visible) continue;
        if (!c->isFilterBitmap()) {
            const IntPoint at = inChild(origin, *c);
            if (c->tileOpacityClass(at, FBitmap::opAll) == 0) continue;
            if (coversTile(*c, at)) gathered.clear();
        }
        gathered.push(e);
    }
}

// An adjustment child whose filter works on what lies beneath it (one being edited does not).
bool filterApplies(const FBitmap& c) {
    int32_t slot = 0;
    return c.isFilterBitmap() && !c.findInRootList(slot);
}

// The child's filter over (o, m) under the child's own coverage (times its one channel).
void applyChildFilter(FBitmap& node, FBitmap& c, IntPoint origin, TileList& o, PixBlk16& m) {
    TileList tiles;
    PixBlk16 cover;
    readCompositeTiles(c, tiles, cover, inChild(origin, c));
    if (tiles.size() == 1) cover.multiply(tiles[0]);
    static_cast<FBitmapFilterPixBlk&>(c).render(origin, cover, o, m, node.channelColors);
}

void compositeSegment(FBitmap& node, const Segment& s, bool firstSegment, IntPoint origin,
                      TileList& o, PixBlk16& m) {
    InlineArray<int32_t, 16> gathered;
    gatherElements(node, s, origin, gathered);
    bool beneath = false;
    for (int32_t e : gathered) {
        const bool anythingBeneath = beneath;
        beneath = true;
        if (e == kOwnContent) {
            m = PixBlk16(0);
            readOpequeTile(node, m, origin, FBitmap::opOwnOpacity);
            if (!m.isUniform(0)) readOwnTiles(node, o, origin);
            continue;
        }
        FBitmap* c = node.child(e);
        if (anythingBeneath && filterApplies(*c)) {
            // Later segments apply it when they are merged.
            if (firstSegment) applyChildFilter(node, *c, origin, o, m);
            continue;
        }
        TileList tiles;
        PixBlk16 cover;
        readCompositeTiles(*c, tiles, cover, inChild(origin, *c));
        if (cover.isUniform(0)) continue;
        blendLayerOnto(o, m, node.channelColors, tiles, c->channelColors, cover, c->composeMode);
    }
}

}  // namespace

void refreshChannelColors(FBitmap& node) {
    if (!node.channelsStale) return;
    node.updateChannelList();
    node.channelsStale = 0;
}

void emptyChannelTiles(FBitmap& node, TileList& out) {
    refreshChannelColors(node);
    out.resize(node.channelColors.size());
}

void readCompositeTiles(FBitmap& node, TileList& out, PixBlk16& opacity, IntPoint origin) {
    if (!node.tileIntersects(origin)) {
        opacity = PixBlk16(0);
        return;
    }
    refreshChannelColors(node);
    if (node.childCount() == 0) {
        opacity = PixBlk16(0);
        readOpequeTile(
            node, opacity, origin,
            FBitmap::opOwnOpacity | FBitmap::opMask | FBitmap::opClip | FBitmap::opLayerOpacity);
        if (opacity.isUniform(0))
            emptyChannelTiles(node, out);
        else
            readOwnTiles(node, out, origin);
        return;
    }
    PixBlk16 t;
    readOpequeTile(node, t, origin, FBitmap::opLayerOpacity | FBitmap::opMask | FBitmap::opClip);
    if (t.isUniform(0)) {
        opacity = PixBlk16(0);
        return;
    }

    // The cache serves only tiles on the 64-pixel grid inside the node's grid of rows.
    RenderCacheRow* cell = nullptr;
    const IntPoint tile{origin.x / 64, origin.y / 64};
    if (origin.x % 64 == 0 && origin.y % 64 == 0) {
        if (!node.tileCache)
            node.tileCache = std::make_unique<FBitmap::CacheFBitmap>(&node).release();
        cell = renderCacheOf(node).cell(tile.x, tile.y);
    }

    const int32_t first = startsWithChildren(node) ? 0 : kOwnContent;
    const int32_t last = node.childCount() - 1;
    InlineArray<Segment, 16> segments;
    splitIntoSegments(node, cell, tile, first, last, segments);

    out = TileList();
    opacity = PixBlk16(0);
    for (Segment& s : segments) {
        const bool firstSegment = &s == &segments[0];
        TileList o;
        PixBlk16 m(0);
        emptyChannelTiles(node, o);
        if (cell && cell->lookup(s.first, s.last, kFullScale, o, m)) {
            s.cached = 1;
        } else {
            compositeSegment(node, s, firstSegment, origin, o, m);
            const bool whole = s.first == first && s.last == last;
            if (cell && s.last > s.first && !whole) cell->store(s.first, s.last, kFullScale, o, m);
        }
        if (opacity.isUniform(0)) {  // nothing accumulated yet
            out = o;
            opacity = m;
            continue;
        }
        const FBitmap& lead = s.first == kOwnContent ? node : *node.child(s.first);
        if (s.first != kOwnContent && filterApplies(lead)) {
            if (lead.visible) applyChildFilter(node, *node.child(s.first), origin, out, opacity);
            continue;
        }
        blendLayerOnto(out, opacity, node.channelColors, o, node.channelColors, m,
                       lead.composeMode);
    }
    if (out.size() == 0) emptyChannelTiles(node, out);
    const bool fromOneCachedSegment = segments.size() == 1 && segments[0].cached;
    if (cell && !fromOneCachedSegment) cell->store(first, last, kFullScale, out, opacity);
    opacity.intersect(t);
}

void blendLayerOnto(TileList& o, PixBlk16& m, const FColorList& format, const TileList& tiles,
                    const FColorList& tilesFormat, const PixBlk16& cover, int32_t mode) {
    if (!m.hasBlock() && tilesFormat.colorKind() == format.colorKind()) {
        if (m.isUniform(0)) {
            o = tiles;
            m = cover;
            return;
        }
        if (m.isUniform(0xFFFF)) {
            const PixBlk16 full(0xFFFF);
            composite(o, format, tiles, tilesFormat, mode == kNormalMode ? cover : PixBlk16(0),
                      mode, full, cover);
            return;
        }
    }
    if (mode == kNormalMode) {
        PixBlk16 share;
        m.accumulateCoverage(cover, share);
        if (share.isUniform(0)) return;
        composite(o, format, tiles, tilesFormat, share, mode, m, cover);
        return;
    }
    composite(o, format, tiles, tilesFormat, PixBlk16(0), mode, m, cover);
    PixBlk16 unused;
    m.accumulateCoverage(cover, unused);
}

}  // namespace JQ
