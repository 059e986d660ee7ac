#include "tools/params/brush/brush_values.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/color_tone_block.h"

namespace JQ {

namespace {

// A stored diameter outside what any page offers is a damaged record, not a brush.
int32_t brushCheckedDiameter(int32_t diameter) {
    if (diameter < 0 || diameter > kLargestBrushDiameter) throwError(errMalformed);
    return diameter;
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
    arc.readInt(angle);
    arc.readInt(step);
    arc.readInt(density);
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
    arc.readInt(rotate);
    arc.readInt(amplitudeHeight);
    arc.readInt(amplitudeWidth);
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
}

void FloodValues::save(ARCBase& arc) const {
    arc.writeByte(useReferenceLayer);
    arc.writeInt(evaluationTarget);
}

void FloodValues::load(ARCBase& arc) {
    arc.readByte(useReferenceLayer);
    arc.readInt(evaluationTarget);
}

}  // namespace JQ
