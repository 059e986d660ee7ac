#include "tools/params/presets/factory_brush_images.h"

#include "engine/tree/multi/fbitmap_rgb.h"

namespace JQ {

namespace {

constexpr uint16_t kFull = 0xFFFF;

// The brush records' own image form: a black RGB square of three 8-bit planes (no coverage).
std::unique_ptr<FBitmap> blackSquare(int32_t side) {
    return std::make_unique<FBitmapRGB>(side, side, 0, 8, true);
}

// Whitens (full coverage) the pixels whose centres lie in the ellipse of centre (cx, cy) and
// half axes (rx, ry).
void fillEllipse(FBitmap& image, double cx, double cy, double rx, double ry) {
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy > 1.0) continue;
            for (int32_t c = 0; c < 3; ++c) image.plane(c)->setPixel(IntPoint{x, y}, kFull, false);
        }
}

}  // namespace

std::unique_ptr<FBitmap> roundBrushImage(int32_t diameter) {
    std::unique_ptr<FBitmap> image = blackSquare(diameter);
    const double r = diameter * 0.5;
    fillEllipse(*image, r, r, r, r);
    return image;
}

std::unique_ptr<FBitmap> flatNibBrushImage(int32_t side) {
    std::unique_ptr<FBitmap> image = blackSquare(side);
    const double r = side * 0.5;
    fillEllipse(*image, r, r, r, r / 3);
    return image;
}

std::unique_ptr<FBitmap> spatterBrushImage(int32_t side) {
    std::unique_ptr<FBitmap> image = blackSquare(side);
    const double r = side * 0.5;
    // A fixed linear congruential sequence: the same dots in every factory file.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int dots = 0; dots < side * 3 / 2;) {
        const double x = next() * side, y = next() * side, dotRadius = 0.8 + next() * 1.4;
        const double dx = x - r, dy = y - r;
        if (dx * dx + dy * dy > (r - dotRadius) * (r - dotRadius)) continue;
        fillEllipse(*image, x, y, dotRadius, dotRadius);
        ++dots;
    }
    return image;
}

}  // namespace JQ
