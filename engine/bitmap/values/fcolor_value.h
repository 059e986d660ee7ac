#pragma once
// A colour held in RGB and CMYK at once, with its colour model (1 grey, 2 RGB, 3 CMYK), a grey
// level (read only for model 1) and two owned names. rgb is valid for every model; cmyk holds
// zero inks with alpha 0xFFFF unless the value was built from or converted to CMYK.

#include <cstdint>

#include "engine/bitmap/runtime/jq_string.h"
#include "engine/bitmap/values/fcolor16.h"

namespace JQ {

class PixVec;

class FColorValue {
  public:
    enum Model : int32_t { modelKeep = 0, modelGrey = 1, modelRgb = 2, modelCmyk = 3 };

    FColor16 rgb;
    int32_t model = modelGrey;
    uint16_t grey = 0xFFFF;
    FCmyk16 cmyk;
    String name;
    String name2;

    // White grey (0xFFFF).
    FColorValue() : FColorValue(uint16_t{0xFFFF}) {}
    // Grey level: rgb (level, level, level, 0xFFFF), model 1.
    explicit FColorValue(uint16_t level);
    // RGB with its alpha, model 2; grey left unset.
    explicit FColorValue(const FColor16& c);
    // CMYK, model 3: rgb from cmykToRgb16 of the inks, rgb alpha = k.alpha.
    explicit FColorValue(const FCmyk16& k);
    // From channel samples of a model: one sample grey (model 1), four CMYK (model 3, rgb from
    // cmykToRgb16), three for any other model (rgb and the first three inks take the samples,
    // black 0). A count that does not fit the model gives opaque black.
    FColorValue(const PixVec& samples, int32_t model);
    // A plain copy (convertFrom with model 0).
    FColorValue(const FColorValue& other) { convertFrom(other, modelKeep); }
    FColorValue& operator=(const FColorValue& other);
    ~FColorValue() = default;

    // Makes this value the source converted to a model (0 or the source's own: a plain copy
    // with names; otherwise the names are emptied and the colour converted).
    void convertFrom(const FColorValue& source, int32_t targetModel);
    static FColorValue converted(const FColorValue& source, int32_t targetModel) {
        FColorValue v;
        v.convertFrom(source, targetModel);
        return v;
    }

    // The samples of the model: grey word (1), red/green/blue (2), four inks (3); null otherwise.
    const uint16_t* channels() const;
    // Number of samples channels() gives: 1, 3, 4 or 0.
    int channelCount() const;

    // A value from channel samples and a colour kind (1 grey, 3 CMYK, other kinds RGB with three
    // samples); any other combination gives opaque black.
    static FColorValue fromChannels(const PixVec& samples, int32_t kind);

    // Colour fields (not the names) equal.
    bool sameColor(const FColorValue& other) const {
        return rgb == other.rgb && model == other.model && cmyk == other.cmyk &&
               (model != modelGrey || grey == other.grey);
    }
};

}  // namespace JQ
