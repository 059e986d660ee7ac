#pragma once
// Parameter blocks of the path, path-text and helper tools, fields in block order with their
// defaults.

#include "tools/params/records/block_fields.h"

namespace JQ {

struct PathBlock {
    static constexpr int32_t kSize = 20;
    int32_t opacity = 65535;  // of path fills and traces
    int32_t blendMode = 0;    // blend-list index
    int32_t subTool = 2628;   // 2628..2636

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
        v(b.subTool, kHeldAtUseRange);
    }
};

struct TextPathBlock {
    static constexpr int32_t kSize = 12;
    int32_t subTool = 2743;  // 2741..2744

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.subTool, kHeldAtUseRange);
    }
};

struct TextBlock {
    static constexpr int32_t kSize = 8;

    template <class Self, class Visit>
    static void fields(Self&, Visit&) {}
};

struct SpoitBlock {
    static constexpr int32_t kSize = 20;
    int32_t range = 0;  // index of the sample-area list
    int32_t width = 1;  // the free sample size
    int32_t height = 1;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.range, FieldRange{0, 5});
        v(b.width, kFreeSampleRange);
        v(b.height, kFreeSampleRange);
    }
};

struct LupeBlock {
    static constexpr int32_t kSize = 12;
    int32_t step = 1;  // index into the panel's zoom-step table

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.step, kHeldAtUseRange);
    }
};

struct HandBlock {
    static constexpr int32_t kSize = 12;
    int32_t moveToClick = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.moveToClick, kSwitchRange);
    }
};

}  // namespace JQ
