#pragma once
// Parameter blocks of the selection tools, fields in block order with their defaults.

#include "tools/params/records/block_fields.h"

namespace JQ {

// The magic wand. Its two flood values are copied from the flood brush at each build.
struct SelStickBlock {
    static constexpr int32_t kSize = 36;
    int32_t operation = 0;  // 0 click, 1 dragged outline
    int32_t function = 0;   // 0 replace, 1 add, 2 remove
    int32_t tolerance = 4096;
    int32_t antialias = 1;
    int32_t rangeExtension = 0;
    FlagByte useReference;
    int32_t evaluationTarget = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 1});
        v(b.function, kFunctionRange);
        v(b.tolerance, kTypedToleranceRange);
        v(b.antialias, kAntialiasRange);
        v(b.rangeExtension, kRangeExtensionRange);
        v(b.useReference);
        v(b.evaluationTarget, kEvaluationTargetRange);
    }
};

// Rectangle and ellipse selections: corner is the radius of the one, the count of the other.
struct SelShapeBlock {
    static constexpr int32_t kSize = 36;
    int32_t operation = 0;  // 0 corner to corner, 1 from the centre
    int32_t condition = 0;  // 0 free, 1 equal sides, 2..4 fixed width, height, both
    int32_t blur = 0;
    int32_t function = 0;
    int32_t corner = 0;
    int32_t fixedWidth = 0;
    int32_t fixedHeight = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 1});
        v(b.condition, FieldRange{0, 4});
        v(b.blur, kBlurRange);
        v(b.function, kFunctionRange);
        v(b.corner, kCornerRange);
        v(b.fixedWidth, kTypedRange);
        v(b.fixedHeight, kTypedRange);
    }
};

struct SelPolygonBlock {
    static constexpr int32_t kSize = 20;
    int32_t operation = 0;  // 0 clicks, 1 dragged outline, 2 clicks and dragged segments
    int32_t blur = 0;
    int32_t function = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 2});
        v(b.blur, kBlurRange);
        v(b.function, kFunctionRange);
    }
};

struct SelLassoBlock {
    static constexpr int32_t kSize = 32;
    int32_t operation = 0;
    int32_t condition = 0;  // 0 outline shrinks to edges, 1 the specified colour is left out
    int32_t blur = 0;
    int32_t function = 0;
    int32_t tolerance = 4096;
    int32_t antialias = 1;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 2});
        v(b.condition, FieldRange{0, 1});
        v(b.blur, kBlurRange);
        v(b.function, kFunctionRange);
        v(b.tolerance, kTypedToleranceRange);
        v(b.antialias, kAntialiasRange);
    }
};

struct AutoMaskBlock {
    static constexpr int32_t kSize = 28;
    int32_t operation = 0;  // kept, shown and saved; not handed to the command
    int32_t antialias = 1;
    int32_t colorTolerance = 5120;
    int32_t toneTolerance = 5120;
    int32_t feather = 2560;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 1});
        v(b.antialias, kAntialiasRange);
        v(b.colorTolerance, kToleranceRange);
        v(b.toneTolerance, kToleranceRange);
        v(b.feather, kToleranceRange);
    }
};

}  // namespace JQ
