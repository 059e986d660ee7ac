#include "engine/tree/transform/mirror.h"

#include <algorithm>
#include <vector>

#include "engine/bitmap/node/fbitmap_undo_base.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/transform/compact_tree.h"
#include "engine/tree/transform/plane_point.h"
#include "engine/tree/transform/tile_turns.h"

namespace JQ {

void reverseRows(uint16_t* rows, int32_t count, int32_t n) {
    for (int32_t r = 0; r < count; ++r)
        std::reverse(rows + int64_t(r) * n, rows + int64_t(r + 1) * n);
}

namespace {

// The mirror of a tile pair's tiles: one way (the mirror's tile method), or both ways at once.
enum class TileMirror { TopBottom, LeftRight, Both };

void mirrorWithin(PixBlk16& tile, TileMirror how) {
    if (how == TileMirror::Both)
        turnTile(tile, 2);  // a half turn is the mirror both ways
    else
        mirrorTile(tile, how == TileMirror::LeftRight);
}

// One side of a tile pair: its opacity and channel tiles, mirrored within themselves.
struct MirrorSide {
    IntPoint origin;
    PixBlk16 opacity{0xFFFF};
    bool empty = false;  // its opacity tile is uniformly 0
    TileList tiles;
};

bool allUniform(const TileList& list) {
    for (int32_t i = 0; i < list.size(); ++i)
        if (list[i].hasBlock()) return false;
    return true;
}

// Both ways the colour under a uniform-0 opacity moves as it is, as the row method moves it.
void readSide(FBitmap& bitmap, MirrorSide& side, TileMirror how, FBitmap* opacityPlane) {
    if (opacityPlane) {
        const IntPoint at = pointInPlane(*opacityPlane, side.origin);
        side.opacity.setUniform(0);
        if (opacityPlane->tileIntersects(at)) opacityPlane->readTile16(side.opacity, at);
        mirrorWithin(side.opacity, how);
        side.empty = how != TileMirror::Both && side.opacity.isUniform(0);
    }
    if (side.empty) {
        side.tiles.resize(bitmap.getChannelColors().size());
        return;
    }
    bitmap.getTilesChecked(side.tiles, side.origin);
    for (int32_t i = 0; i < side.tiles.size(); ++i) mirrorWithin(side.tiles[i], how);
}

// The tile pair (a, b) exchanged, each tile mirrored on the way.
void mirrorTilePair(FBitmap& bitmap, IntPoint a, IntPoint b, TileMirror how,
                    FBitmap* opacityPlane) {
    MirrorSide sa, sb;
    sa.origin = a;
    sb.origin = b;
    readSide(bitmap, sa, how, opacityPlane);
    readSide(bitmap, sb, how, opacityPlane);
    if (opacityPlane) {
        if (sa.empty && sb.empty) return;
        const bool same = !sa.opacity.hasBlock() && !sb.opacity.hasBlock() &&
                          sa.opacity.value == sb.opacity.value;
        if (!same && opacityPlane->visible) {
            opacityPlane->putTileChecked(sa.opacity, pointInPlane(*opacityPlane, b), true);
            opacityPlane->putTileChecked(sb.opacity, pointInPlane(*opacityPlane, a), true);
        }
    }
    if (allUniform(sa.tiles) && allUniform(sb.tiles) && sa.tiles.equals(sb.tiles)) return;
    bitmap.putColorTileChecked(sa.tiles, b, true);
    bitmap.putColorTileChecked(sb.tiles, a, true);
}

void mirrorByTiles(FBitmap& bitmap, bool leftRight, bool withOpacity) {
    FBitmap* opacityPlane = withOpacity ? bitmap.opequePlane : nullptr;
    const int32_t columns = (bitmap.width + 63) / 64, rows = (bitmap.height + 63) / 64;
    // Pairs along the mirrored direction, for every line of tiles across it.
    const int32_t pairs = leftRight ? columns : rows, lines = leftRight ? rows : columns;
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t k = 0; k < (pairs + 1) / 2; ++k) {
            const int32_t near = 64 * k, far = 64 * (pairs - 1 - k), across = 64 * line;
            const IntPoint a = leftRight ? IntPoint{near, across} : IntPoint{across, near};
            const IntPoint b = leftRight ? IntPoint{far, across} : IntPoint{across, far};
            mirrorTilePair(bitmap, a, b, leftRight ? TileMirror::LeftRight : TileMirror::TopBottom,
                           opacityPlane);
        }
    }
}

// Whether mirroring both ways by tiles gives the row method's pixels: whole tiles, and an
// opacity plane (when used) lying exactly on the bitmap, so its tiles are the bitmap's tiles.
bool halfTurnByTilesFits(const FBitmap& bitmap, bool withOpacity) {
    if (bitmap.width % 64 != 0 || bitmap.height % 64 != 0) return false;
    const FBitmap* plane = withOpacity ? bitmap.opequePlane : nullptr;
    return !plane || (!plane->unbounded && plane->offset.x == 0 && plane->offset.y == 0 &&
                      plane->width == bitmap.width && plane->height == bitmap.height);
}

// Both ways by tiles: tile k of the bitmap (rows of tiles outer) and tile count - 1 - k exchange,
// each turned half round. The row method's compaction follows, so the result is the same.
void halfTurnByTiles(FBitmap& bitmap, bool withOpacity) {
    FBitmap* opacityPlane = withOpacity ? bitmap.opequePlane : nullptr;
    const int32_t columns = bitmap.width / 64, count = columns * (bitmap.height / 64);
    for (int32_t k = 0; k < (count + 1) / 2; ++k) {
        const int32_t far = count - 1 - k;
        const IntPoint a{64 * (k % columns), 64 * (k / columns)};
        const IntPoint b{64 * (far % columns), 64 * (far / columns)};
        mirrorTilePair(bitmap, a, b, TileMirror::Both, opacityPlane);
    }
    compactTree(bitmap);
}

// Writes one row of the opacity plane (given in the layer's coordinates).
void putOpacityRow(FBitmap& plane, IntPoint p, int32_t length, uint16_t* row) {
    uint16_t* rows[1] = {row};
    plane.putRowChecked(pointInPlane(plane, p), length, rows, true);
}

void mirrorByRows(FBitmap& bitmap, bool topBottom, bool leftRight, bool withOpacity) {
    const int32_t w = bitmap.width, h = bitmap.height;
    const int32_t channels = std::max<int32_t>(1, bitmap.getChannelColors().size());
    std::vector<uint16_t> top(size_t(w) * channels), bottom(size_t(w) * channels);
    std::vector<uint16_t*> topRows(channels), bottomRows(channels);
    for (int32_t i = 0; i < channels; ++i) {
        topRows[i] = top.data() + size_t(i) * w;
        bottomRows[i] = bottom.data() + size_t(i) * w;
    }
    FBitmap* opacityPlane = withOpacity ? bitmap.opequePlane : nullptr;
    std::vector<uint16_t> topOpacity(w), bottomOpacity(w);
    for (int32_t k = 0; k <= (h - 1) / 2; ++k) {
        const IntPoint pt{0, k}, pb{0, h - 1 - k};
        bitmap.getRowChecked(pt, w, topRows.data());
        bitmap.getRowChecked(pb, w, bottomRows.data());
        if (leftRight) {
            reverseRows(top.data(), channels, w);
            reverseRows(bottom.data(), channels, w);
        }
        bitmap.putRowChecked(pt, w, topBottom ? bottomRows.data() : topRows.data(), true);
        bitmap.putRowChecked(pb, w, topBottom ? topRows.data() : bottomRows.data(), true);
        if (!opacityPlane) continue;
        bitmap.getOpequeRow(pt, w, topOpacity.data());
        bitmap.getOpequeRow(pb, w, bottomOpacity.data());
        if (leftRight) {
            reverseRows(topOpacity.data(), 1, w);
            reverseRows(bottomOpacity.data(), 1, w);
        }
        putOpacityRow(*opacityPlane, pt, w, topBottom ? bottomOpacity.data() : topOpacity.data());
        putOpacityRow(*opacityPlane, pb, w, topBottom ? topOpacity.data() : bottomOpacity.data());
    }
    compactTree(bitmap);
}

}  // namespace

void mirror(FBitmap& bitmap, bool topBottom, bool leftRight, bool withOpacity) {
    if ((!topBottom && !leftRight) || !bitmap.hasPixels()) return;
    bitmap.getChannelColors();
    if (bitmap.width % 64 == 0 && bitmap.height % 64 == 0 && topBottom != leftRight)
        return mirrorByTiles(bitmap, leftRight, withOpacity);
    if (topBottom && leftRight && halfTurnByTilesFits(bitmap, withOpacity))
        return halfTurnByTiles(bitmap, withOpacity);
    mirrorByRows(bitmap, topBottom, leftRight, withOpacity);
}

namespace {

// Keeps the layer's editable flag and its parent's change recorder for the length of a scope.
class EditableScope {
  public:
    explicit EditableScope(FBitmap& bitmap)
        : bitmap_(bitmap),
          editable_(bitmap.editable),
          parentRecorder_(bitmap.parent ? bitmap.parent->recorder : nullptr) {
        bitmap_.editable = 1;
    }
    ~EditableScope() {
        bitmap_.editable = editable_;
        if (bitmap_.parent) bitmap_.parent->recorder = parentRecorder_;
    }
    EditableScope(const EditableScope&) = delete;
    EditableScope& operator=(const EditableScope&) = delete;

  private:
    FBitmap& bitmap_;
    uint8_t editable_;
    FBitmap::UndoBase* parentRecorder_;
};

}  // namespace

void mirrorEditable(FBitmap& bitmap, bool topBottom, bool leftRight) {
    EditableScope scope(bitmap);
    mirror(bitmap, topBottom, leftRight, true);
}

}  // namespace JQ
