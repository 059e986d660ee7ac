#pragma once
// Parameter blocks of the shape tools, fields in block order with their defaults.

#include "tools/params/records/block_fields.h"

namespace JQ {

struct LineBlock {
    static constexpr int32_t kSize = 32;
    int32_t operation = 0;  // 0 from one end, 1 from the centre
    int32_t condition = 0;  // 0 free, 1 45 degrees, 2..4 fixed width, height, both
    int32_t opacity = 65535;
    int32_t blendMode = 0;
    int32_t fixedWidth = 0;
    int32_t fixedHeight = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 1});
        v(b.condition, FieldRange{0, 4});
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
        v(b.fixedWidth, kTypedRange);
        v(b.fixedHeight, kTypedRange);
    }
};

// The quarter arc (opacity and blend mode only).
struct Fan4Block {
    static constexpr int32_t kSize = 16;
    int32_t opacity = 65535;
    int32_t blendMode = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
    }
};

// The arc, and the fill polygon (operation: continue from the last end, or the input mode).
struct OpacityBlendBlock {
    static constexpr int32_t kSize = 20;
    int32_t operation = 0;
    int32_t opacity = 65535;
    int32_t blendMode = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 2});
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
    }
};

// Frame and fill rectangles and ellipses: corner is the radius or the count.
struct ShapeBlock {
    static constexpr int32_t kSize = 36;
    int32_t operation = 0;
    int32_t condition = 0;
    int32_t opacity = 65535;
    int32_t blendMode = 0;
    int32_t corner = 0;
    int32_t fixedWidth = 0;
    int32_t fixedHeight = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 1});
        v(b.condition, FieldRange{0, 4});
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
        v(b.corner, kCornerRange);
        v(b.fixedWidth, kTypedRange);
        v(b.fixedHeight, kTypedRange);
    }
};

struct FramePolygonBlock {
    static constexpr int32_t kSize = 24;
    int32_t operation = 0;  // 0 clicks, 1 dragged outline, 2 clicks and dragged segments
    int32_t condition = 0;  // 0 closed outline, 1 open polyline
    int32_t opacity = 65535;
    int32_t blendMode = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 2});
        v(b.condition, FieldRange{0, 1});
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
    }
};

}  // namespace JQ
