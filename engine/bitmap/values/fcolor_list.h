#pragma once
// The channel colours of a bitmap, one FColorValue per plane in plane order: four kept inline,
// further entries in an FColorArray (growth 16), plus a flag word that travels with the list in
// archives but is not copied by assignment. The entry count alone gives the colour kind:
// 0 none, 1 grey, 3 RGB, 4 CMYK, any other count "other".

#include <cstdint>

#include "engine/bitmap/runtime/jq_array.h"
#include "engine/bitmap/values/fcolor_value.h"

namespace JQ {

class ARCBase;

// Heap array of colour values (names owned by the entries).
class FColorArray : public Array<FColorValue> {
  public:
    FColorArray() = default;
    explicit FColorArray(int32_t capacity, int32_t growth = 16) : Array(capacity, growth) {}
    void append(const FColorValue& v) { add(v); }
};

// Colour kind of a list from its entry count: 0 -> 0, 1 -> 1 grey, 3 -> 2 RGB, 4 -> 3 CMYK,
// any other count -> 4.
struct PlaneFormat {
    static int32_t colorKind(int32_t entries);
};

class FColorList {
  public:
    static constexpr int kInline = 4;

    int32_t inlineCount = 0;
    FColorValue inlineEntries[kInline];  // unused entries hold white grey
    FColorArray overflow;
    int32_t flag = 0;

    // Names the model whose primaries a list is built of (the plain int is the flag word).
    struct Primaries {
        int32_t model;
    };

    FColorList() = default;
    explicit FColorList(int32_t flagWord) : flag(flagWord) {}
    // The primaries of a model (setPrimaries).
    explicit FColorList(Primaries p) { setPrimaries(p.model); }
    FColorList(const FColorList& other) : FColorList() { *this = other; }
    // Copies the entries; the flag word stays as it was.
    FColorList& operator=(const FColorList& other);

    int32_t size() const { return inlineCount + overflow.count; }
    FColorValue& at(int32_t i) {
        return i < inlineCount ? inlineEntries[i] : overflow[i - inlineCount];
    }
    const FColorValue& at(int32_t i) const {
        return i < inlineCount ? inlineEntries[i] : overflow[i - inlineCount];
    }
    void append(const FColorValue& v);
    // Empties the list (inline count 0, overflow entries destroyed, block kept).
    void clear();
    // Red, green and blue primaries (model 2, opaque); flag 0.
    void setRGB();
    // Empties the list and fills it with a model's primaries: grey (1) one value of level 0;
    // RGB (2) as setRGB; CMYK (3) the four inks at 0xFFFF in ink order, flag 1; other models
    // nothing.
    void setPrimaries(int32_t model);
    int32_t colorKind() const { return PlaneFormat::colorKind(size()); }
    // Same colour kind: a two-entry and a five-entry list count as the same.
    bool sameModel(const FColorList& other) const { return colorKind() == other.colorKind(); }
    // Archive record with the flag word (fcolor_archive.h); a malformed record throws 100005
    // and changes nothing.
    void read(ARCBase& arc);
    void write(ARCBase& arc) const;
};

}  // namespace JQ
