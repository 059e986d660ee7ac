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
        v(b.operation);
        v(b.condition);
        v(b.opacity);
        v(b.blendMode);
        v(b.fixedWidth);
        v(b.fixedHeight);
    }
};

// The quarter arc (opacity and blend mode only).
struct Fan4Block {
    static constexpr int32_t kSize = 16;
    int32_t opacity = 65535;
    int32_t blendMode = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity);
        v(b.blendMode);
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
        v(b.operation);
        v(b.opacity);
        v(b.blendMode);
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
        v(b.operation);
        v(b.condition);
        v(b.opacity);
        v(b.blendMode);
        v(b.corner);
        v(b.fixedWidth);
        v(b.fixedHeight);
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
        v(b.operation);
        v(b.condition);
        v(b.opacity);
        v(b.blendMode);
    }
};

}  // namespace JQ
