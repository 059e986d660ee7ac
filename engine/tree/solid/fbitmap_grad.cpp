#include "engine/tree/solid/fbitmap_grad.h"

#include <memory>

#include "engine/bitmap/runtime/record_end.h"
#include "engine/tree/solid/content_plane_channels.h"

namespace JQ {

FBitmapGrad::~FBitmapGrad() {
    deleteContentPlane();
}

void FBitmapGrad::deleteContentPlane() {
    if (contentPlane != this) delete contentPlane;
    contentPlane = nullptr;
}

void FBitmapGrad::bindTarget(FBitmap* target) {
    if (contentPlane != target) deleteContentPlane();
    contentPlane = target;
    hasTarget = target ? 1 : 0;
    shape = shapeNone;
    gradFlags = 0;
    rampState = {};
    rampStale = 1;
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
