// The engine's readouts and drawing paints.
#include <cstdlib>

#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/info.h"
#include "engine/pinsel/pointer_math.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ::Pinsel {

namespace {

// The colour the view shows at a pixel. A root or group has no pixels of its own (its getColor
// answers zeros): its colour is the composite of its visible subtree, in its channel format.
void infoShownColor(FBitmap& shown, IntPoint p, PixVec& out) {
    if (shown.kind() != kindRoot && shown.kind() != kindGroup) {
        shown.getColor(p, out);
        return;
    }
    // The floor versions keep negative positions in the right tile: x = -1 gives origin -64 and
    // offset 63, where plain division would pick tile 0.
    const IntPoint origin{floorDiv(p.x, 64) * 64, floorDiv(p.y, 64) * 64};
    TileList tiles;
    PixBlk16 opacity;
    readCompositeTiles(shown, tiles, opacity, origin);
    out.clear();
    const int32_t x = floorMod(p.x, 64), y = floorMod(p.y, 64);
    for (int32_t i = 0; i < tiles.size(); ++i) out.add(tiles.at(i).getPix(x, y));
}

}  // namespace

// Takes ownership of info in every case: it either replaces the first readout that accepts its
// kind or is deleted, so callers must not use it afterwards. A null info only asks for the count.
int32_t Engine::setInfo(Info* info) {
    if (!info) return readouts.count;
    const int32_t k = info->kind();
    for (int32_t i = 0; i < readouts.count; ++i) {
        if (readouts[i]->replaces(k)) {
            delete readouts[i];
            readouts[i] = info;
            return readouts.count;
        }
    }
    delete info;  // the list never grows beyond its places
    return readouts.count;
}

int32_t Engine::clearInfo() {
    for (Info* info : readouts) delete info;
    readouts.removeRange(0, readouts.count);
    // The empty readouts hold the places that setInfo later replaces. With an empty list it would
    // delete whatever it is given.
    for (int32_t i = 0; i < readoutPlaces; ++i) readouts.add(new InfoEmpty());
    return readoutPlaces;
}

void Engine::setInfoPoint(float x, float y, int32_t kind) {
    if (savedTarget && target) {
        // Redirected to a float: show the layer's coordinates, not the float's.
        x += static_cast<float>(target->offset.x);
        y += static_cast<float>(target->offset.y);
    }
    // A kind other than 4, 5 or 6 leaves the readouts as they are.
    switch (kind) {
        case 4:
            setInfo(new InfoPoint(x, y));
            break;
        case 5:
            setInfo(new InfoPoint1(x, y));
            break;
        case 6:
            setInfo(new InfoPoint2(x, y));
            break;
        default:
            break;
    }
}

void Engine::setInfoColor(float x, float y) {
    if (!displayRoot) return;
    IntPoint targetAt{0, 0}, rootAt{0, 0};
    if (target) target->absoluteOffset(targetAt, false);
    displayRoot->absoluteOffset(rootAt, false);
    // The point arrives relative to target and is moved into displayRoot's coordinates. With
    // target at (100, 50) and the root at (0, 0), the point (5, 5) becomes (105, 55).
    const IntPoint p{pointToInt(x + static_cast<float>(targetAt.x - rootAt.x)),
                     pointToInt(y + static_cast<float>(targetAt.y - rootAt.y))};
    BoundRect extent;
    displayRoot->getBounds(extent);
    // Outside the shown image the colour readout stays as it was.
    if (!extent.valid() || !extent.contains(p)) return;
    PixVec c;
    infoShownColor(*displayRoot, p, c);
    // The number of components picks the readout: four or more CMYK, three RGB, one or two gray,
    // and none no readout.
    if (c.size() >= 4)
        setInfo(new InfoCMYK(c.get(0), c.get(1), c.get(2), c.get(3)));
    else if (c.size() >= 3)
        setInfo(new InfoRGB(c.get(0), c.get(1), c.get(2)));
    else if (c.size() >= 1)
        setInfo(new InfoGray(c.get(0)));
}

void Engine::showPointerInfo(float x, float y) {
    // Clearing first removes readouts of the previous position that the calls below may not
    // replace.
    clearInfo();
    setInfoColor(x, y);
    setInfoPoint(x, y, 4);
    FBitmapRoot* r = root();
    if (!r) return;
    BoundRect size;
    bool visibleChannel = false;
    for (FBitmap* c : r->selectionChannels) visibleChannel |= c && c->visible;
    // A visible channel takes precedence over the floats, even when it is empty and so gives no
    // size.
    if (visibleChannel) {
        FBitmap* c0 = r->plane(0);
        if (c0 && c0->visible) c0->contentBounds(size, 0);
    } else {
        for (FBitmap* layer : r->editList) {
            if (!layer || !layer->visible) continue;
            BoundRect b;
            layer->getBounds(b);
            if (!b.valid()) continue;
            IntPoint abs{0, 0};
            layer->absoluteOffset(abs, false);
            // Each float's bounds are moved to absolute coordinates first, since floats under
            // different parents could not be united otherwise.
            b.offset(abs);
            size.unite(b);
        }
    }
    // Edges are inclusive, so 10 to 19 is shown as 10. Invalid bounds leave the size readout
    // empty.
    if (size.valid())
        setInfo(new InfoSize(static_cast<float>(std::abs(size.right - size.left) + 1),
                             static_cast<float>(std::abs(size.bottom - size.top) + 1)));
}

namespace {
void infoCopyPaint(Paint& to, const Paint& from) {
    if (&to == &from) return;
    for (int i = 0; i < 4; ++i) to.color[i] = from.color[i];
    to.mode = from.mode;
    to.value = from.value;
    to.patternName = from.patternName;
    to.patternBuffer = from.patternBuffer;
}
}  // namespace

void Engine::setPaint(const Paint& p) {
    infoCopyPaint(paint, p);
    // The command is told after the paint is stored, so it finds the new values when it reads the
    // engine.
    if (command) command->paintChanged(*this);
}

void Engine::setSubPaint(const Paint& p) {
    infoCopyPaint(subPaint, p);
    if (command) command->subPaintChanged(*this);
}

}  // namespace JQ::Pinsel
