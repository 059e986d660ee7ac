#pragma once
// Parameter blocks of the paint tools other than the brush, fields in block order with their
// defaults.

#include "tools/params/records/block_fields.h"

namespace JQ {

// The custom brush: the brush tool's layout and defaults.
struct CustomBrushBlock {
    static constexpr int32_t kSize = 560;
    int32_t operation = 0;  // 0 free, 1 horizontal, 2 vertical
    int32_t opacity = 65535;
    int32_t blendMode = 0;
    int32_t duplicate = 0;
    int32_t noise = 0;
    PathField texture{};
    PathField touch{};
    int32_t fade = -500;  // 1 or more: the fade length; else off
    int32_t transparent = 1;
    int32_t shrink = 1;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 2});
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
        v(b.duplicate, kSwitchRange);
        v(b.noise, kSwitchRange);
        v(b.texture);
        v(b.touch);
        v(b.fade, kTypedRange);
        v(b.transparent, kSwitchRange);
        v(b.shrink, kSwitchRange);
    }
};

struct AirBlock {
    static constexpr int32_t kSize = 556;
    int32_t operation = 0;  // 0 free, 1 horizontal, 2 vertical
    int32_t opacity = 65535;
    int32_t blendMode = 0;
    int32_t noise = 0;
    PathField texture{};
    PathField touch{};
    int32_t fade = -500;  // 1 or more: the fade length; else off
    int32_t transparent = 1;
    int32_t shrink = 1;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 2});
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
        v(b.noise, kSwitchRange);
        v(b.texture);
        v(b.touch);
        v(b.fade, kTypedRange);
        v(b.transparent, kSwitchRange);
        v(b.shrink, kSwitchRange);
    }
};

struct StampBlock {
    static constexpr int32_t kSize = 548;
    int32_t opacity = 65535;
    int32_t noise = 0;
    PathField texture{};
    PathField touch{};
    int32_t fade = -500;
    int32_t transparent = 1;
    int32_t shrink = 1;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.opacity, kOpacityRange);
        v(b.noise, kSwitchRange);
        v(b.texture);
        v(b.touch);
        v(b.fade, kTypedRange);
        v(b.transparent, kSwitchRange);
        v(b.shrink, kSwitchRange);
    }
};

struct EraserBlock {
    static constexpr int32_t kSize = 20;
    int32_t operation = 0;  // 0 brush, 1 rectangle, 2 ellipse, 3 polygon
    int32_t condition = 1;  // 0 paint the background colour, 1 erase to transparency
    int32_t opacity = 65535;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 3});
        v(b.condition, FieldRange{0, 1});
        v(b.opacity, kOpacityRange);
    }
};

// The paint can. Its two flood values are copied from the flood brush at each build.
struct PaintCanBlock {
    static constexpr int32_t kSize = 44;
    int32_t operation = 0;  // 0 fill the clicked area, 1 fill inside a dragged outline
    int32_t condition = 0;  // 0 drawing colour, 1 background colour, 2 clear to transparency
    int32_t opacity = 65535;
    int32_t blendMode = 0;
    int32_t tolerance = 4096;
    int32_t antialias = 1;
    int32_t rangeExtension = 0;
    FlagByte useReference;
    int32_t evaluationTarget = 0;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 1});
        v(b.condition, FieldRange{0, 2});
        v(b.opacity, kOpacityRange);
        v(b.blendMode, kBlendModeRange);
        v(b.tolerance, kTypedToleranceRange);
        v(b.antialias, kAntialiasRange);
        v(b.rangeExtension, kRangeExtensionRange);
        v(b.useReference);
        v(b.evaluationTarget, kEvaluationTargetRange);
    }
};

// The image hose.
struct ImageHoseBlock {
    static constexpr int32_t kSize = 40;
    int32_t operation = 0;  // placement: 0 standard, 1 divided, 2..5 by direction, 6 radial
    int32_t divisions = 0;
    int32_t sizeJitter = 0;  // 0 none, 1..3
    int32_t positionJitter = 0;
    int32_t startScale = 100;  // percent
    int32_t endScale = 100;
    int32_t startOpacity = 65535;
    int32_t endOpacity = 65535;

    template <class Self, class Visit>
    static void fields(Self& b, Visit& v) {
        v(b.operation, FieldRange{0, 6});
        v(b.divisions, kTypedRange);
        v(b.sizeJitter, kJitterRange);
        v(b.positionJitter, kJitterRange);
        v(b.startScale, kTypedRange);
        v(b.endScale, kTypedRange);
        v(b.startOpacity, kOpacityRange);
        v(b.endOpacity, kOpacityRange);
    }
};

}  // namespace JQ
