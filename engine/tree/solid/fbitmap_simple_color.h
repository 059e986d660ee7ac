#pragma once
// A node of one colour at every position (kind 4): a solid fill layer, the painting colour, the
// fill of rendered text. It holds no tiles; every pixel question is answered from channelValues.
// The setters keep channelColors, color and channelValues in one of four forms (RGB, grey, CMYK,
// single channel); none of them invalidates or notifies, the caller does.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/fcolor16.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {

class FBitmapSimpleColor : public FBitmap {
  public:
    FColorValue color;     // the colour with its model and names
    PixVec channelValues;  // value of each channel everywhere, in channel order

    // Unbounded, white grey colour, no channels until a setter runs.
    FBitmapSimpleColor() = default;
    explicit FBitmapSimpleColor(const FColor16& c);
    explicit FBitmapSimpleColor(uint16_t grey);

    // Red, green and blue channels holding c.
    void setColor(const FColor16& c);
    // One white channel holding the level.
    void setGrey(uint16_t g);
    // Four ink channels holding k; color's RGB part is the inks converted.
    void setCmyk(const FCmyk16& k);
    // One channel of colour v holding n.
    void setSingleChannel(const FColorValue& v, uint16_t n);
    using FBitmap::setColor;  // the per-pixel write stays the base's (does nothing)

    int32_t kind() const override { return kindSimpleColor; }
    // The first channel value (0 without channels) wherever asked.
    uint16_t getPixel(IntPoint p) override;
    void getColor(IntPoint p, PixVec& out) override;
    void readTile16(PixBlk16& out, IntPoint origin) override;
    void getTiles(TileList& out, IntPoint origin) override;
    void savePixels(ARCBase& arc, Progress* progress) override;
    // Bounded, white grey colour, this node's channel list and values.
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;
    // A copy with the same colour and values whose channel list follows the colour's model;
    // an unbounded source gives a bounded copy of its size and a bounded one an unbounded copy.
    FBitmap* convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque, bool withMask,
                     bool withChildren, bool withEditList) override;

  private:
    // Bounded, like FBitmap(width, height, tag).
    FBitmapSimpleColor(int32_t width, int32_t height, uint8_t tag) : FBitmap(width, height, tag) {}
    uint16_t firstValue() const;
};

}  // namespace JQ
