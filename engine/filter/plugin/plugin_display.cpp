/*
 * Copies a plug-in's pixel rectangle into an RGBA8 target, one pixel at a time. drawPluginPixels
 * takes the sample layout from the image mode, turns away maps and targets with unusable sizes,
 * clips the source rectangle to the map's bounds and skips positions outside the target. Samples
 * are widened to 16 bits so that one path serves both depths, and the high byte is what gets
 * written. Pixels replace what the target held; the masks affect only the alpha byte.
 */
#include "engine/filter/plugin/plugin_display.h"

#include <algorithm>

#include "engine/bitmap/values/fcolor_convert.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kDisplayMaxMasks = 16;

struct DisplayLayout {
    int32_t channels = 0;
    int32_t bytesPerSample = 1;
};

bool layoutOf(int32_t mode, DisplayLayout& out) {
    switch (mode) {
        case L8BF_IMAGE_GRAY:
            out = {1, 1};
            return true;
        case L8BF_IMAGE_RGB:
            out = {3, 1};
            return true;
        case L8BF_IMAGE_CMYK:
            out = {4, 1};
            return true;
        case L8BF_IMAGE_GRAY16:
            out = {1, 2};
            return true;
        case L8BF_IMAGE_RGB48:
            out = {3, 2};
            return true;
        case L8BF_IMAGE_CMYK64:
            out = {4, 2};
            return true;
        default:
            return false;
    }
}

uint16_t displaySample(const uint8_t* p, int32_t bytes) {
    // Times 257 spreads an 8-bit sample over the full range, 0xFF to 0xFFFF. The 16-bit sample is
    // joined byte by byte, so the host's byte order and alignment do not matter.
    return bytes == 2 ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[0] * 257);
}

}  // namespace

void drawPluginPixels(const L8bfPixelMap& map, const L8bfRect& srcRect, int32_t dstRow,
                      int32_t dstCol, L8bfDisplayTarget& target) {
    DisplayLayout layout;
    if (!layoutOf(map.imageMode, layout) || !map.baseAddr || !target.pixels) return;
    // 4LL makes the product 64-bit, so a very large width cannot wrap round and pass the test.
    if (target.width <= 0 || target.height <= 0 || target.rowBytes < 4LL * target.width) return;
    if (map.rowBytes <= 0 || map.colBytes <= 0 || map.planeBytes < 0) return;
    // The source rectangle within the map's bounds.
    const int64_t top = std::max<int64_t>(srcRect.top, map.bounds.top);
    const int64_t left = std::max<int64_t>(srcRect.left, map.bounds.left);
    const int64_t bottom = std::min<int64_t>(srcRect.bottom, map.bounds.bottom);
    const int64_t right = std::min<int64_t>(srcRect.right, map.bounds.right);
    // Room for map.mask plus kDisplayMaxMasks more. The loop stops when the array is full, so a
    // longer or circular list ends there and its further masks are ignored.
    const L8bfPixelMask* masks[kDisplayMaxMasks + 1] = {};
    int32_t maskCount = 0;
    if (map.mask) masks[maskCount++] = map.mask;
    for (const L8bfPixelMask* m = map.masks; m && maskCount <= kDisplayMaxMasks; m = m->next)
        masks[maskCount++] = m;
    for (int64_t y = top; y < bottom; ++y) {
        // Measured from srcRect and not from the clipped top, so clipping does not shift the
        // picture: with srcRect.top -5, bounds.top 0 and dstRow 10, the first row drawn lands on
        // 15.
        const int64_t ty = dstRow + (y - srcRect.top);
        if (ty < 0 || ty >= target.height) continue;
        const int64_t row = y - map.bounds.top;
        for (int64_t x = left; x < right; ++x) {
            const int64_t tx = dstCol + (x - srcRect.left);
            if (tx < 0 || tx >= target.width) continue;
            const int64_t col = x - map.bounds.left;
            const uint8_t* p = map.baseAddr + row * map.rowBytes + col * map.colBytes;
            uint16_t v[4] = {0, 0, 0, 0};
            for (int32_t c = 0; c < layout.channels; ++c)
                v[c] = displaySample(p + static_cast<int64_t>(c) * map.planeBytes,
                                     layout.bytesPerSample);
            uint16_t r = v[0], g = v[0], b = v[0];
            if (layout.channels == 3) {
                g = v[1];
                b = v[2];
            } else if (layout.channels == 4) {
                cmykToRgb16(v[0], v[1], v[2], v[3], r, g, b);
            }
            uint32_t alpha = 255;
            for (int32_t m = 0; m < maskCount; ++m) {
                const L8bfPixelMask& mask = *masks[m];
                // A mask without data or with a negative step is left out, which has the same
                // effect as full opacity.
                if (!mask.maskData || mask.rowBytes < 0 || mask.colBytes < 0) continue;
                const uint8_t a = mask.maskData[row * mask.rowBytes + col * mask.colBytes];
                // 255 is neutral, and two masks of 128 give 128 and then (128 * 128 + 127) / 255 =
                // 64.
                alpha = (alpha * a + 127) / 255;
            }
            uint8_t* out = target.pixels + ty * target.rowBytes + tx * 4;
            out[0] = static_cast<uint8_t>(r >> 8);
            out[1] = static_cast<uint8_t>(g >> 8);
            out[2] = static_cast<uint8_t>(b >> 8);
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
}

}  // namespace JQ::Pinsel
