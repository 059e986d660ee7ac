#include "engine/tree/solid/fbitmap_texture.h"

#include <memory>

#include "engine/tree/solid/content_plane_channels.h"

namespace JQ {

void FBitmapTexture::setPlane(int32_t /*index*/, FBitmap* plane) {
    contentPlane = plane;
    channelsStale = 1;
}

void FBitmapTexture::updateChannelList() {
    takeChannelsFromContent(*this, contentPlane);
}

FBitmap* FBitmapTexture::createEmpty(int32_t w, int32_t h, uint8_t t) {
    return std::unique_ptr<FBitmapTexture>(new FBitmapTexture(w, h, t)).release();
}

}  // namespace JQ
