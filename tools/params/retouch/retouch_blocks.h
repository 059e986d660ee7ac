#pragma once
// Parameter blocks of the smudge finger and the five filter pens, fields in block order with
// their defaults.

#include "tools/params/records/block_fields.h"

namespace JQ {

struct FingerBlock {
    static constexpr int32_t kSize = 16;
    int32_t condition = 0;  // 0 no colour, 1 colour 1, 2 colour 2, 3 the background colour
    int32_t length = 63488;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.condition, FieldRange{0, 3});
        v(b.length, kOpacityRange);
    }
};

// The four filter pens with an opacity and one further field.
struct WaterBlock {
    static constexpr int32_t kSize = 16;
    int32_t opacity = 65535;
    int32_t strength = 1;  // blur radius in pixels

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
        v(b.strength, FieldRange{1, 30});
    }
};

struct ShoudoBlock {
    static constexpr int32_t kSize = 16;
    int32_t opacity = 65535;
    int32_t brightness = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
        v(b.brightness, FieldRange{-256, 256});
    }
};

struct SharpBlock {
    static constexpr int32_t kSize = 16;
    int32_t opacity = 65535;
    int32_t strength = 0;  // 0..7

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
        v(b.strength, FieldRange{0, 7});
    }
};

struct MonoBlock {
    static constexpr int32_t kSize = 12;
    int32_t opacity = 65535;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
    }
};

struct MozaicBlock {
    static constexpr int32_t kSize = 16;
    int32_t opacity = 65535;
    int32_t size = 0;  // 0..4: cells of 16, 8, 4, 2, 1 per tile side

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
        v(b.size, kHeldAtUseRange);
    }
};

}  // namespace JQ
