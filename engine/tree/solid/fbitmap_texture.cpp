#include "engine/tree/solid/fbitmap_texture.h"

#include <memory>

#include "engine/tree/scans/pattern_repeat.h"
#include "engine/tree/solid/content_plane_channels.h"

namespace JQ {

FBitmapTexture::~FBitmapTexture() {
    if (contentPlane != this) delete contentPlane;
}

void FBitmapTexture::setPlane(int32_t index, FBitmap* plane) {
    if (index != 0 || plane == contentPlane) return;
    contentPlane = plane;
    channelsStale = 1;
}

// The node's own coordinates are its parent's less its offset; the pattern is laid out in the
// parent's, so the offset moves the pattern with the node.
bool FBitmapTexture::readOwnOpequeTile(PixBlk16& out, IntPoint origin) {
    if (!contentPlane || contentPlane->width <= 0 || contentPlane->height <= 0) return false;
    TileList unused;
    readTiledPattern(*this, unused, out, {origin.x + offset.x, origin.y + offset.y});
    return true;
}

void FBitmapTexture::getTiles(TileList& out, IntPoint origin) {
    PixBlk16 unused;
    readTiledPattern(*this, out, unused, {origin.x + offset.x, origin.y + offset.y});
}

void FBitmapTexture::updateChannelList() {
    takeChannelsFromContent(*this, contentPlane);
}

FBitmap* FBitmapTexture::createEmpty(int32_t w, int32_t h, uint8_t t) {
    return std::unique_ptr<FBitmapTexture>(new FBitmapTexture(w, h, t)).release();
}

}  // namespace JQ
