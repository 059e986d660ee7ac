/*
 * Renders the settings at four growing resolutions and paints each pass as magnified blocks, so a
 * rough picture appears early. A request copies the current settings, then prepares, clears,
 * renders and composes once per step. Rendering lets messages through, so a request can arrive
 * inside another; busy_ turns the inner one into a stop mark in the renderer's progressMode, which
 * the outer loop tests after render returns. The remaining functions are stateless rules for
 * angles and dials.
 */
#include "tools3d/mapping/mapping_preview.h"

#include <algorithm>
#include <cmath>

#include "tools3d/mapping/mapping_scene.h"

void composePreviewPass(const Tool3DMapping& r, int32_t step, MappingPreviewImage& image) {
    const size_t bytes = static_cast<size_t>(std::max(image.width, 0)) *
                         static_cast<size_t>(std::max(image.height, 0)) * 3;
    image.rgb.assign(bytes, 0);
    // Goes negative when the magnified pass is larger than the image, and the block loops clip the
    // excess: 13 pixels at step 8 in an image 100 wide give (100 - 104) / 2 = -2.
    const int32_t left = (image.width - step * r.outWidth) / 2;
    const int32_t top = (image.height - step * r.outHeight) / 2;
    for (int32_t y = 0; y < r.outHeight && y < r.height; ++y)
        for (int32_t x = 0; x < r.outWidth && x < r.width; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)) *
                4;
            if (at + 4 > r.pixelBuffer.size()) continue;
            const uint8_t* p = &r.pixelBuffer[at];
            const int a = p[3];
            uint8_t c[3];
            // Adding a >> 7 stretches alpha 0..255 to 0..256, so the shift by 8 keeps opaque
            // colours exact: 200 at alpha 255 stays 200, and at alpha 128 it becomes 200 * 129 >>
            // 8 = 100.
            for (int i = 0; i < 3; ++i) c[i] = static_cast<uint8_t>((p[i] * (a + (a >> 7))) >> 8);
            for (int32_t by = 0; by < step; ++by) {
                const int32_t py = top + y * step + by;
                if (py < 0 || py >= image.height) continue;
                for (int32_t bx = 0; bx < step; ++bx) {
                    const int32_t px = left + x * step + bx;
                    if (px < 0 || px >= image.width) continue;
                    uint8_t* q =
                        &image.rgb[(static_cast<size_t>(py) * static_cast<size_t>(image.width) +
                                    static_cast<size_t>(px)) *
                                   3];
                    q[0] = c[0];
                    q[1] = c[1];
                    q[2] = c[2];
                }
            }
        }
}

MappingPreview::Outcome MappingPreview::request(Tool3DMapping& r, const Tool3DMappingData& current,
                                                Tool3DMappingData& last, JQ::FColor16 drawing,
                                                MappingPreviewImage& image,
                                                const std::function<void()>& shown) {
    if (current == last) return Outcome::kUnchanged;
    if (busy_) {
        // The copy is left alone here, so a later request still finds the difference and renders.
        r.progressMode = Tool3DMapping::kStop;
        return Outcome::kStopRequested;
    }
    busy_ = true;
    last = current;
    const int32_t d = std::max(image.width, image.height);
    // A fifth of the larger side is fixed and forwardBack scales the rest as a percentage: 400 at
    // 50 gives 160 + 80 = 240, so the passes are 30, 60, 120 and 240 wide.
    const int32_t side = truncToInt(d * 0.8 * current.forwardBack * 0.01 + d * 0.2);
    Outcome outcome = Outcome::kDone;
    for (int32_t step = 8; step >= 1; step /= 2) {
        // The settings as they were when the request began: a handler may change the current
        // ones while the pass lets messages through.
        prepareScene(r, last, drawing, {side / step, side / step});
        r.colorMode = last.textureSource;
        r.progressMode = Tool3DMapping::kPreview;
        r.minRow = 100000;
        r.maxRow = -100000;
        r.clearBuffer();
        r.render();
        // A stopped pass is not composed, so the image keeps the last pass that finished.
        if (r.progressMode != Tool3DMapping::kPreview) {
            last.primitive = -1;
            outcome = Outcome::kStopped;
            break;
        }
        composePreviewPass(r, step, image);
        if (shown) shown();
    }
    busy_ = false;
    return outcome;
}

void defaultViewAngles(int32_t primitive, int32_t& horizontal, int32_t& vertical) {
    switch (primitive) {
        case 0:
            horizontal = 0;
            vertical = 0;
            break;
        case 1:
            horizontal = -15;
            vertical = 20;
            break;
        case 2:
            horizontal = 0;
            vertical = 20;
            break;
        case 3:
            horizontal = 5;
            vertical = 20;
            break;
        default:
            horizontal = 30;
            vertical = 20;
            break;
    }
}

void resetMappingDefaults(Tool3DMappingData& s) {
    // The picture's source, path, colour, pixels and sizes are carried over as a group, so they
    // still match and nothing has to be read again.
    Tool3DMappingData d;
    d.primitive = s.primitive;
    d.textureSource = s.textureSource;
    d.texturePath = s.texturePath;
    std::copy(std::begin(s.textureColor), std::end(s.textureColor), d.textureColor);
    d.texturePixels = s.texturePixels;
    d.textureWidth = s.textureWidth;
    d.textureHeight = s.textureHeight;
    defaultViewAngles(d.primitive, d.horizontalAngle, d.verticalAngle);
    s = d;
}

namespace {

// atan2 in whole degrees, 0..359 from the dial's left, halves rounded up.
int32_t dialDegrees(double dy, double dx) {
    double a = std::atan2(dy, dx) * 180.0 / 3.1415927;
    if (a < 0) a += 360.0;
    int32_t r = static_cast<int32_t>(std::floor(a + 0.5));
    if (r == 360) r = 0;
    // Folds the upper half onto negative angles, 270 becoming -90, so results run from -179 to
    // 180.
    if (r > 180) r -= 360;
    return r;
}

}  // namespace

int32_t dialPosition(int32_t x, int32_t y, int32_t cx, int32_t cy) {
    // The quarter turn puts zero at the top of the dial: straight up is 90 - 90 = 0, right is 90,
    // left is -90 and straight down -180. Points below right fall under -180 and wrap, -225
    // becoming 135.
    int32_t a = dialDegrees(cy - y, cx - x) - 90;
    if (a < -180) a += 360;
    return a;
}

int32_t dialDepth(int32_t x, int32_t y, int32_t cx, int32_t baseY) {
    // Left of the centre is 0 and straight above is 90; points further right stay at 90, and
    // points below the base row give 0.
    return std::clamp(dialDegrees(baseY - y, cx - x), 0, 90);
}
