/*
 * Builds engine source nodes from a colour, from two colours with ramp settings, or from an image.
 * Ownership differs between them: a gradient node owns its ramp row, while a texture node only
 * points at a plane that TextureSource holds beside it. Assignment, build and adopt therefore all
 * begin with reset, which unbinds the old plane before deleting it.
 */
#include "tools/params/color_sources.h"

#include <cmath>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/ramp/gradation_bitmap.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ {

// The colour's getters may convert and store components; taken by value, the caller's colour stays
// unchanged.
std::unique_ptr<FBitmapSimpleColor> makeSolidSource(ColorSpec colour, bool allowCmyk) {
    auto source = std::make_unique<FBitmapSimpleColor>();
    const auto channel = [](int32_t v) { return static_cast<uint16_t>(v); };
    if (allowCmyk && colour.model == ColorSpec::modelCmyk) {
        source->setCmyk(FCmyk16(channel(colour.cyan()), channel(colour.magenta()),
                                channel(colour.yellow()), channel(colour.black()), 0xFFFF));
    } else {
        source->setColor(FColor16(channel(colour.red()), channel(colour.green()),
                                  channel(colour.blue()), 0xFFFF));
    }
    return source;
}

std::unique_ptr<FBitmapGrad> makeGradientSource(const FColor16& start, const FColor16& end,
                                                const RampSettings& ramp) {
    // ramp.reverse is not read here; the direction comes only from which colour is passed as start
    // and which as end.
    std::unique_ptr<FBitmap> row(createGradationBitmap(
        PixVec(end), PixVec(start), ramp.mirror != 0, ramp.middle, ramp.factor, ramp.repeat,
        ramp.distortion, ramp.colorSpace, kRampBandLength));
    if (!row) return nullptr;
    auto grad = std::make_unique<FBitmapGrad>();
    grad->bindTarget(nullptr);
    grad->setPlane(0, row.release());  // the gradient owns its ramp
    grad->shape = ramp.style;
    return grad;
}

// A side of 101 at scale 0.5 gives 50.5 and so 50; a side of 1 gives 0.5, cut to 0 and raised to
// 1.
int64_t textureSide(int32_t side, float scale) {
    const double s = std::isfinite(scale) && scale > 0 ? static_cast<double>(scale) : 1.0;
    const double scaled = std::trunc(static_cast<double>(side) * s);
    if (!(scaled >= 1.0)) return 1;
    // The cap of 2^28 keeps the conversion to an integer defined and the product of two sides
    // within 64 bits, and is still large enough for build to refuse the size.
    return scaled > 4.0 * kMaxTexturePixels ? 4 * kMaxTexturePixels : static_cast<int64_t>(scaled);
}

void TextureSource::reset() {
    if (node) node->setPlane(0, nullptr);
    plane.reset();
    node.reset();
}

TextureSource& TextureSource::operator=(TextureSource&& other) noexcept {
    if (this == &other) return *this;
    reset();
    node = std::move(other.node);
    plane = std::move(other.plane);
    return *this;
}

bool TextureSource::build(FBitmap& image, float scale) {
    reset();
    const int64_t w = textureSide(image.width, scale);
    const int64_t h = textureSide(image.height, scale);
    // As both sides are at least 1, passing this test also means each one fits the int32 casts
    // below.
    if (w * h > kMaxTexturePixels) return false;
    try {
        plane.reset(createResized(image, static_cast<int32_t>(w), static_cast<int32_t>(h), true,
                                  resizeNearest, nullptr));
    } catch (Err) {
        plane.reset();
    }
    if (!plane) return false;
    node = std::make_unique<FBitmapTexture>();
    node->setPlane(0, plane.get());
    return true;
}

void TextureSource::adopt(std::unique_ptr<FBitmapTexture> texture) {
    reset();
    if (!texture) return;
    // The node stays bound to the plane, but from here on plane owns it.
    plane.reset(texture->contentPlane);
    node = std::move(texture);
}

}  // namespace JQ
