/*
 * Binds a gradient to the plane its ramp is drawn into and passes the drawing itself to installed
 * hooks. bindTarget and the destructor treat the bound plane as owned and delete it, while
 * setPlane only detaches it, so its caller has to take the old one back. Both ways of binding mark
 * the ramp stale, and the channel list is taken from whichever plane is bound when it is rebuilt.
 */
#include "engine/tree/solid/fbitmap_grad.h"

#include <memory>

#include "engine/bitmap/runtime/record_end.h"
#include "engine/tree/solid/content_plane_channels.h"

namespace JQ {

FBitmapGrad::~FBitmapGrad() {
    deleteContentPlane();
}

void FBitmapGrad::deleteContentPlane() {
    // A gradient bound to itself must not delete the plane, as that would run this destructor
    // again.
    if (contentPlane != this) delete contentPlane;
    contentPlane = nullptr;
}

void FBitmapGrad::bindTarget(FBitmap* target) {
    // Rebinding the same plane keeps it alive and only resets the drawing state below.
    if (contentPlane != target) deleteContentPlane();
    contentPlane = target;
    hasTarget = target ? 1 : 0;
    shape = shapeNone;
    gradFlags = 0;
    rampState = {};
    rampStale = 1;
}

FBitmapGrad::DrawingHooks& FBitmapGrad::drawingHooks() {
    static DrawingHooks hooks;
    return hooks;
}

uint16_t FBitmapGrad::ownOpequeValue(IntPoint /*p*/) {
    if (!contentPlane) return 0;
    uint16_t v = 0;
    // A uniform 0x8000 is reported as 0xFFFE just like a mixed plane; only the two extremes come
    // back exact.
    if (contentPlane->uniformOpeque(v) && (v == 0 || v == 0xFFFF)) return v;
    return 0xFFFE;
}

void FBitmapGrad::setPlane(int32_t index, FBitmap* ramp) {
    if (index != 0) return;
    if (FBitmap* old = contentPlane) {
        detachSub(old);
        old->isPlaneOfOwner = 0;
        // The old plane is still bound at this call; the later ones run with the new plane in
        // place.
        invalidateAll(false);
    }
    contentPlane = ramp;
    hasTarget = ramp ? 1 : 0;
    invalidateAll(false);
    if (ramp) attachSub(ramp);
    channelsStale = 1;
    rampStale = 1;
    if (ramp) ramp->isPlaneOfOwner = 1;
    invalidateAll(false);
}

void FBitmapGrad::getTiles(TileList& out, IntPoint origin) {
    if (drawingHooks().getTiles) drawingHooks().getTiles(*this, out, origin);
}

bool FBitmapGrad::readOwnOpequeTile(PixBlk16& out, IntPoint origin) {
    return drawingHooks().readOwnOpequeTile && drawingHooks().readOwnOpequeTile(*this, out, origin);
}

FBitmap* FBitmapGrad::convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque,
                              bool withMask, bool withChildren, bool withEditList) {
    if (!drawingHooks().convert)
        return FBitmap::convert(context, model, bits, withOpeque, withMask, withChildren,
                                withEditList);
    return drawingHooks().convert(*this, context, model, bits, withOpeque, withMask, withChildren,
                                  withEditList);
}

void FBitmapGrad::savePixels(ARCBase& arc, Progress* /*progress*/) {
    arc.writeInt(shape);
    arc.writeInt(gradFlags);
    writeRecordEnd(arc);
}

void FBitmapGrad::updateChannelList() {
    takeChannelsFromContent(*this, contentPlane);
}

FBitmap* FBitmapGrad::createEmpty(int32_t w, int32_t h, uint8_t t) {
    std::unique_ptr<FBitmapGrad> node(new FBitmapGrad(w, h, t));
    node->bindTarget(nullptr);
    return node.release();
}

}  // namespace JQ
