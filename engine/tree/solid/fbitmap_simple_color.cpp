/*
 * Answers pixel, tile and colour requests from one stored set of channel values, so the position
 * asked for has no effect. The setters replace the channel list, the colour and the values
 * together, which lets a node be switched from one form to another. convert uses the same setters
 * to form the channel list of the copy and then puts the source's colour and values over theirs.
 */
#include "engine/tree/solid/fbitmap_simple_color.h"

#include <memory>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/runtime/record_end.h"

namespace JQ {

namespace {

constexpr uint16_t kFull = 0xFFFF;

FColorValue inkPrimary(uint16_t c, uint16_t m, uint16_t y, uint16_t k) {
    return FColorValue(FCmyk16(c, m, y, k, kFull));
}

}  // namespace

FBitmapSimpleColor::FBitmapSimpleColor(const FColor16& c) {
    setColor(c);
}

FBitmapSimpleColor::FBitmapSimpleColor(uint16_t grey) {
    setGrey(grey);
}

void FBitmapSimpleColor::setColor(const FColor16& c) {
    channelColors.setRGB();
    color = FColorValue(c);
    channelValues = PixVec(c);
}

void FBitmapSimpleColor::setGrey(uint16_t g) {
    channelColors.clear();
    // The channel entry is white whatever the level; g itself goes into color and channelValues.
    channelColors.append(FColorValue(FColor16(kFull, kFull, kFull, kFull)));
    channelColors.flag = 0;
    color = FColorValue(g);
    channelValues = PixVec(g);
}

void FBitmapSimpleColor::setCmyk(const FCmyk16& k) {
    channelColors.clear();
    channelColors.append(inkPrimary(kFull, 0, 0, 0));
    channelColors.append(inkPrimary(0, kFull, 0, 0));
    channelColors.append(inkPrimary(0, 0, kFull, 0));
    channelColors.append(inkPrimary(0, 0, 0, kFull));
    channelColors.flag = 1;
    color = FColorValue(k);
    // Values follow the order of the entries above, cyan at index 0 to black at index 3; changing
    // one order alone would swap inks.
    PixVec values;
    for (uint16_t ink : {k.cyan, k.magenta, k.yellow, k.black}) values.add(ink);
    channelValues = values;
}

void FBitmapSimpleColor::setSingleChannel(const FColorValue& v, uint16_t n) {
    channelColors.clear();
    channelColors.append(v);
    channelColors.flag = 0;
    color = v;
    channelValues = PixVec(n);
}

uint16_t FBitmapSimpleColor::firstValue() const {
    return channelValues.size() > 0 ? channelValues.get(0) : 0;
}

uint16_t FBitmapSimpleColor::getPixel(IntPoint /*p*/) {
    return firstValue();
}

void FBitmapSimpleColor::getColor(IntPoint /*p*/, PixVec& out) {
    out = channelValues;  // the growth step travels with the values
}

void FBitmapSimpleColor::readTile16(PixBlk16& out, IntPoint /*origin*/) {
    // Only the first channel is shown: a CMYK node fills the tile with its cyan value, while
    // getTiles gives all four.
    out.setUniform(firstValue());
}

void FBitmapSimpleColor::getTiles(TileList& out, IntPoint /*origin*/) {
    // Earlier tiles are dropped first, so out ends with one uniform tile per value and is empty
    // when there are none.
    out.resize(0);
    for (int32_t i = 0; i < channelValues.size(); ++i) out.append(PixBlk16(channelValues.get(i)));
}

void FBitmapSimpleColor::savePixels(ARCBase& arc, Progress* /*progress*/) {
    channelValues.write(arc);
    writeRecordEnd(arc);
}

FBitmap* FBitmapSimpleColor::createEmpty(int32_t w, int32_t h, uint8_t t) {
    std::unique_ptr<FBitmapSimpleColor> copy(new FBitmapSimpleColor(w, h, t));
    copy->channelColors = channelColors;
    copy->channelColors.flag = channelColors.flag;
    copy->channelValues = channelValues;
    return copy.release();
}

FBitmap* FBitmapSimpleColor::convert(FBitmap* /*context*/, int32_t /*model*/, int32_t /*bits*/,
                                     bool /*withOpeque*/, bool /*withMask*/, bool /*withChildren*/,
                                     bool /*withEditList*/) {
    std::unique_ptr<FBitmapSimpleColor> copy;
    if (unbounded) {
        copy.reset(new FBitmapSimpleColor(width, height, tag));
        copy->setSingleChannel(color, kFull);
    } else {
        copy = std::make_unique<FBitmapSimpleColor>();
        switch (color.model) {
            case FColorValue::modelGrey:
                copy->setGrey(color.rgb.red);
                break;
            case FColorValue::modelRgb:
                copy->setSingleChannel(color, kFull);
                break;
            case FColorValue::modelCmyk:
                copy->setCmyk(color.cmyk);
                break;
            // Another model leaves the copy's channel list as constructed; colour and values are
            // still copied below.
            default:
                break;
        }
    }
    copy->color = color;
    // Replaces the level the setter stored, so the copy reads the same as the source.
    copy->channelValues = channelValues;
    return copy.release();
}

}  // namespace JQ
