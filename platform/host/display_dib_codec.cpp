/*
 * Adapts the display code's block-based DIB functions to the three span-based function pointers of
 * the clipboard codec.
 */
#include "platform/host/display_dib_codec.h"

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/dib_convert.h"

namespace JQ {

namespace {

std::vector<uint8_t> copyOverWhite(FBitmap& bitmap, int32_t dpi) {
    RgbTiles white;
    white.reset(0xFFFF, 0xFFFF, 0xFFFF);
    std::unique_ptr<GlobalBlock> dib = toGlobalDib(bitmap, &white, dpi);
    // A failed conversion becomes an empty vector.
    return dib ? std::move(*dib) : std::vector<uint8_t>{};
}

FBitmap* pasteDib(std::span<const uint8_t> bytes) {
    // The display code takes a whole block, so the viewed bytes are copied into one that lasts for
    // this call.
    const GlobalBlock block(bytes.begin(), bytes.end());
    return fromGlobalDib(&block);
}

bool infoOfDib(std::span<const uint8_t> bytes, int32_t& width, int32_t& height, int32_t& dpi) {
    const GlobalBlock block(bytes.begin(), bytes.end());
    return dibInfo(&block, &width, &height, &dpi, nullptr);
}

}  // namespace

ClipboardDibCodec displayDibCodec() {
    return {copyOverWhite, pasteDib, infoOfDib};
}

}  // namespace JQ
