#include "tools/params/brush/brush_values.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/color_tone_block.h"

namespace JQ {

namespace {

// A stored value outside what the pen pages offer is a damaged record, not a brush: the tip code
// turns these values into sizes, counts and float-to-int conversions.
void brushValueIn(int32_t value, int32_t lowest, int32_t highest) {
    if (value < lowest || value > highest) throwError(errMalformed);
}

// The ranges the pages give each value.
constexpr int32_t kBrushPercentTop = 100;  // flatness, step, density and strength
constexpr int32_t kBrushTurnTop = 360;     // degrees, a turn either way
constexpr int32_t kBrushAmplitudeTop = 255;

void brushCheckedDiameter(int32_t diameter) {
    brushValueIn(diameter, 0, kLargestBrushDiameter);
}

// An image record is always written: a record without an image writes the default one, so
// that what is written reads back.
void brushSaveImage(const FBitmap* image, ARCBase& arc) {
    if (image) {
        saveLayer(const_cast<FBitmap&>(*image), arc, nullptr);
        return;
    }
    saveLayer(*defaultBrushImage(), arc, nullptr);
}

std::unique_ptr<FBitmap> brushLoadImage(ARCBase& arc) {
    std::unique_ptr<FBitmap> image = createFromArc(arc, nullptr);
    if (!image) throwError(errMalformed);
    return image;
}

}  // namespace

std::unique_ptr<FBitmap> defaultBrushImage() {
    return std::make_unique<FBitmapRGB>(16, 16, 0, 8, true);
}

std::unique_ptr<FBitmap> copyBrushImage(const FBitmap* image) {
    return copyTextureImage(image);
}

void ShapeValues::save(ARCBase& arc) const {
    arc.writeInt(diameter);
    arc.writeInt(flatness);
    arc.writeInt(angle);
    arc.writeInt(step);
    arc.writeInt(density);
}

void ShapeValues::load(ARCBase& arc) {
    arc.readInt(diameter);
    brushCheckedDiameter(diameter);
    arc.readInt(flatness);
    brushValueIn(flatness, 0, kBrushPercentTop);
    arc.readInt(angle);
    brushValueIn(angle, -kBrushTurnTop, kBrushTurnTop);
    arc.readInt(step);
    brushValueIn(step, 0, kBrushPercentTop);
    arc.readInt(density);
    brushValueIn(density, 0, kBrushPercentTop);
}

BitmapValues BitmapValues::copy() const {
    BitmapValues c;
    c.image = copyBrushImage(image.get());
    c.step = step;
    c.rotate = rotate;
    c.amplitudeHeight = amplitudeHeight;
    c.amplitudeWidth = amplitudeWidth;
    return c;
}

void BitmapValues::save(ARCBase& arc) const {
    brushSaveImage(image.get(), arc);
    arc.writeInt(step);
    arc.writeInt(rotate);
    arc.writeInt(amplitudeHeight);
    arc.writeInt(amplitudeWidth);
}

void BitmapValues::load(ARCBase& arc) {
    image = brushLoadImage(arc);
    arc.readInt(step);
    brushValueIn(step, 0, kBrushPercentTop);
    arc.readInt(rotate);
    brushValueIn(rotate, 0, 1);
    arc.readInt(amplitudeHeight);
    brushValueIn(amplitudeHeight, 0, kBrushAmplitudeTop);
    arc.readInt(amplitudeWidth);
    brushValueIn(amplitudeWidth, 0, kBrushAmplitudeTop);
}

void DiameterValues::save(ARCBase& arc) const {
    arc.writeInt(diameter);
}

void DiameterValues::load(ARCBase& arc) {
    arc.readInt(diameter);
    brushCheckedDiameter(diameter);
}

ImageValues ImageValues::copy() const {
    ImageValues c;
    c.image = copyBrushImage(image.get());
    c.step = step;
    return c;
}

void ImageValues::save(ARCBase& arc) const {
    brushSaveImage(image.get(), arc);
    arc.writeInt(step);
}

void ImageValues::load(ARCBase& arc) {
    image = brushLoadImage(arc);
    arc.readInt(step);
    brushValueIn(step, 0, kBrushPercentTop);
}

void FloodValues::save(ARCBase& arc) const {
    arc.writeByte(useReferenceLayer);
    arc.writeInt(evaluationTarget);
}

void FloodValues::load(ARCBase& arc) {
    arc.readByte(useReferenceLayer);
    brushValueIn(useReferenceLayer, 0, 1);
    arc.readInt(evaluationTarget);
    brushValueIn(evaluationTarget, 0, 3);  // all, white, transparent, white and transparent
}

}  // namespace JQ
