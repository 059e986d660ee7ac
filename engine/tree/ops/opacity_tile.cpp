#include "engine/tree/ops/opacity_tile.h"

#include "engine/tree/ops/opacity_builder.h"

namespace JQ {

namespace {

IntPoint movedBack(IntPoint origin, IntPoint offset) {
    return {origin.x - offset.x, origin.y - offset.y};
}

// A plane's tile read with its samples beyond the plane's extent made 0: a stored tile pads
// past the extent with whatever it holds, which would make the answer depend on where the
// tile grid falls.
void readPlaneTile(FBitmap& plane, PixBlk16& out, IntPoint at) {
    plane.readTile16(out, at);
    if (plane.unbounded) return;
    BoundRect extent;
    extent.set(0, 0, plane.width - 1, plane.height - 1, false);
    PixBlk16 inside;
    inside.fillRectMask(at.x, at.y, extent);
    out.intersect(inside);
}

void addOwnOpacity(FBitmap& node, OpacityBuilder& b, PixBlk16& out, IntPoint origin) {
    if (node.hasOwnOpeque(origin)) {
        if (!node.readOwnOpequeTile(out, origin)) out = PixBlk16(node.defaultValue());
        b.markSet();
        return;
    }
    FBitmap* plane = node.opequePlane;
    if (plane && plane->visible) {
        node.syncStroke();
        plane->syncStroke();
        // A plane that does not reach the tile leaves out as the caller gave it.
        if (plane->tileIntersects(origin)) readPlaneTile(*plane, out, origin);
        b.markSet();
        return;
    }
    b.set(PixBlk16(node.defaultValue()));
}

void addChildrenOpacity(FBitmap& node, OpacityBuilder& b, PixBlk16& out, IntPoint origin) {
    for (FBitmap* c : node.children()) {
        if (!c->visible) continue;
        PixBlk16 cover;
        readOpequeTile(*c, cover, movedBack(origin, c->offset), FBitmap::opAll);
        if (!b.isSet()) {
            b.set(cover);
        } else if (!cover.isUniform(0)) {
            // Union of coverages: out moves toward full by the child's coverage.
            out.copyUnderMask(nullptr, 0xFFFF, cover);
        }
    }
}

}  // namespace

void readOpequeTile(FBitmap& node, PixBlk16& out, IntPoint origin, int32_t flags) {
    OpacityBuilder b(out);
    if (flags & FBitmap::opOwnOpacity) {
        addOwnOpacity(node, b, out, origin);
        if (b.empty() && (!(flags & FBitmap::opChildren) || node.childCount() == 0)) return;
    }
    if (flags & FBitmap::opChildren) {
        addChildrenOpacity(node, b, out, origin);
        if (b.isSet() && b.empty()) return;
    }
    if (flags & FBitmap::opMask) {
        FBitmap* mask = node.mask;
        if (mask && mask->visible) {
            PixBlk16 m;
            readPlaneTile(*mask, m, movedBack(origin, mask->offset));
            b.combine(m);
            if (b.empty()) return;
        } else if (!b.isSet()) {
            b.set(PixBlk16(0xFFFF));
        }
    }
    if (flags & FBitmap::opClip) {
        if (node.unbounded) {
            if (!b.isSet()) b.set(PixBlk16(0xFFFF));
        } else if (!node.tileIntersects(origin)) {
            b.set(PixBlk16(0));
            return;
        } else {
            BoundRect extent;
            extent.set(0, 0, node.width - 1, node.height - 1, false);
            PixBlk16 inside;
            inside.fillRectMask(origin.x, origin.y, extent);
            b.combine(inside);
        }
    }
    if (flags & FBitmap::opLayerOpacity) {
        if (!b.isSet())
            b.set(PixBlk16(node.opacity));
        else
            out.scale(node.opacity);
    }
    // A block whose samples all came out equal goes back.
    if (out.hasBlock() && out.dirty) out.compact();
    out.dirty = 0;
}

}  // namespace JQ
