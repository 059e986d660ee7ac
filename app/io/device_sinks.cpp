/*
 * Adapts FileIO to two kinds of incoming image. For icons the target rectangle and the source
 * description are changed so that the base class works with the received size; for scans setInfo
 * builds the tree and its single layer itself and stores them in the record. The scanner switch is
 * read anew at each scanned image, so a change takes effect from the next one.
 */
#include "app/io/device_sinks.h"

#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"

namespace {

constexpr int32_t kIconSide = 32;
constexpr int32_t kIconMaxSide = 15000;
constexpr int kIconCapsCmyk = 0x20;

}  // namespace

uint8_t& scannerColorMatch() {
    static uint8_t on = 0;
    return on;
}

void setScannerColorMatch(bool on) {
    scannerColorMatch() = on ? 1 : 0;
}

int IconIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = kIconMaxSide;
    caps.maxBitsPerSample = 8;
    caps.maxLayers = 1;
    caps.maxImages = 1;
    caps.flags |= kIconCapsCmyk;
    return 1;
}

int IconIO::dstArea(int, ImgInfo_t&, RECT& dst, RECT&) {
    // Only the size is tested: a rectangle from (5, 5) to (37, 37) keeps its place.
    if (dst.right - dst.left != kIconSide || dst.bottom - dst.top != kIconSide)
        dst = RECT{0, 0, kIconSide, kIconSide};
    return 1;
}

int IconIO::setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                    int allOpaque) {
    PixInfo_t received = src;
    received.width = dst.width;
    received.height = dst.height;
    received.area = RECT{0, 0, dst.width, dst.height};  // the scaled icon fills what is received
    return FileIO::setInfo(image, img, dst, received, allOpaque);
}

int TwainIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) {
    ensureEngineServices();
    colorCorrection_ = scannerColorMatch() != 0 ? 1 : 0;
    setLastReadResolution(src.xResolution);
    // Anything over 8 bits is received as 16: a 12-bit scan gets 64-bit pixels of four samples.
    const bool sixteen = src.bitsPerSample > 8;
    dst.model = PIXMODEL_RGB;
    dst.bitsPerPixel = sixteen ? 64 : 32;
    dst.bitsPerSample = sixteen ? 16 : 8;
    dst.samplesPerPixel = 4;
    record_.takeTree();
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(src.width, src.height);
    std::unique_ptr<JQ::FBitmap> layer =
        createRgbLayer(src.width, src.height, true, false, sixteen ? 16 : 8);
    if (!tree || !layer) throw ImageLIB::Err(IXERR_MEMORY);
    // The tree takes over the layer here, hence release().
    dataGroupOf(*tree)->appendChild(layer.release(), false);
    record_.info.width = src.width;
    record_.info.height = src.height;
    record_.info.resolution = src.xResolution;
    record_.info.bitsPerChannel = sixteen ? 16 : 8;
    record_.info.colorMode = 0;
    record_.setLoaded(std::move(tree));
    return 1;
}
