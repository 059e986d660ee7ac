/*
 * Describes nine small dialogs that edit one main number with an edit and a slider, and returns
 * each description from its own dialogTable specialisation. singleSliderControls lays out the
 * eight shared controls from a few positions, and valueField binds record word 1 to the edit and
 * slider. The two ids are passed to both helpers separately and must agree, or the field would
 * name controls that the layout does not have. Both helpers are evaluated at compile time, so the
 * tables are constants.
 */
#include "ui/filter_dialogs/dialogs/single_slider_dialogs.h"

#include <array>
#include <limits>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;
constexpr int32_t kAnyValue = std::numeric_limits<int32_t>::min();
constexpr int32_t kAnyValueMax = std::numeric_limits<int32_t>::max();

// The four buttons at column x (preview box at px), the reset button at resetY.
struct SingleSliderPlace {
    // These numbers also fix the dialog sizes in the tables below: the width is x + 50 + 7 and the
    // height is separatorCy + 14, so x 98 and separatorCy 69 go with 155 by 83. A change here
    // needs the matching change there.
    int16_t x, px, resetY, separatorX, separatorCy, labelCx;
    bool previewLast = false;  // the template lists the preview box after the value's controls
};

// Template order (the tab order): OK, Cancel, preview, reset, the value's controls; two
// templates list the preview box last.
constexpr std::array<FilterControl, 8> singleSliderControls(SingleSliderPlace p, int editId,
                                                            int sliderId, const char* label) {
    const FilterControl preview{K::Check, 3009, p.px, 44, 44, 11, kFilterPreviewText};
    const FilterControl first{K::DefaultButton, 1, p.x, 7, 50, 14, kFilterOkText};
    const FilterControl cancel{K::Button, 2, p.x, 24, 50, 14, kFilterCancelText};
    const FilterControl reset{K::Button, 3010, p.x, p.resetY, 50, 13, kFilterResetText};
    const FilterControl separator{K::Separator, -1, p.separatorX, 7, 1, p.separatorCy, nullptr};
    const FilterControl edit{K::Edit, editId, 54, 7, 27, 13, nullptr};
    const FilterControl slider{K::Slider, sliderId, 7, 20, 75, 10, nullptr};
    const FilterControl text{K::Label, -1, 8, 9, p.labelCx, 8, label};
    // Both branches return the same eight controls, and the preview box is either third or eighth.
    if (p.previewLast) return {{first, cancel, reset, separator, edit, slider, text, preview}};
    return {{first, cancel, preview, reset, separator, edit, slider, text}};
}

// The value is bound to word 1 in each of these dialogs. The limit follows the digits of the
// maximum: 1 for 7, 2 for 10, 3 for 400. A maximum that gains a digit needs a larger limit.
constexpr FilterField valueField(int editId, int sliderId, int32_t minimum, int32_t maximum,
                                 int limit) {
    return {FilterFieldKind::Integer, 1, minimum, maximum, editId, sliderId, limit};
}

// Minimum of brightness: search range.
constexpr auto kMinOfLightControls =
    singleSliderControls({97, 97, 63, 88, 69, 36}, 3142, 3141, "検索範囲");
constexpr std::array kMinOfLightFields{valueField(3142, 3141, 1, 10, 2)};
// Word 0 belongs to no field, and word 1 is the value, here 5 within 1 to 10. The other two-word
// defaults below are laid out the same way.
constexpr std::array<int32_t, 2> kMinOfLightDefaults{3140, 5};

// Oil paint: touch; the variant has no control.
constexpr auto kOilpictureControls =
    singleSliderControls({97, 99, 61, 88, 67, 15, true}, 3169, 3168, "ﾀｯﾁ");
// The hidden field gives word 2 a range of 0 to 2 but names no control, so the edit and slider do
// not change it.
constexpr std::array kOilpictureFields{
    valueField(3169, 3168, 1, 10, 2),
    FilterField{FilterFieldKind::Hidden, 2, 0, 2},
};
// Touch 5 and variant 0. Three words are needed because the hidden field refers to index 2.
constexpr std::array<int32_t, 3> kOilpictureDefaults{3167, 5, 0};

constexpr auto kOutlineEmphasisControls =
    singleSliderControls({98, 98, 63, 89, 69, 18}, 3304, 3303, "強さ");
constexpr std::array kOutlineEmphasisFields{valueField(3304, 3303, 1, 100, 3)};
constexpr std::array<int32_t, 2> kOutlineEmphasisDefaults{3302, 50};

constexpr auto kPostalizationControls =
    singleSliderControls({98, 98, 62, 89, 69, 26}, 3161, 3160, "階調数");
// The range starts at 2, while the values of the other dialogs here start at 1.
constexpr std::array kPostalizationFields{valueField(3161, 3160, 2, 255, 3)};
constexpr std::array<int32_t, 2> kPostalizationDefaults{3159, 16};

// Scratch: stroke length; the reserved field takes any value.
constexpr auto kScratchControls =
    singleSliderControls({98, 99, 62, 89, 69, 17, true}, 3173, 3172, "長さ");
constexpr std::array kScratchFields{
    valueField(3173, 3172, 1, 20, 2),
    FilterField{FilterFieldKind::Hidden, 2, kAnyValue, kAnyValueMax},
};
// Length 7; the 3 is the default of the hidden word 2 and appears in no control.
constexpr std::array<int32_t, 3> kScratchDefaults{3171, 7, 3};

constexpr auto kSharpEdgeControls =
    singleSliderControls({97, 97, 63, 88, 69, 17}, 3299, 3298, "強さ");
constexpr std::array kSharpEdgeFields{valueField(3299, 3298, 1, 7, 1)};
constexpr std::array<int32_t, 2> kSharpEdgeDefaults{3297, 3};

constexpr auto kSoftControls = singleSliderControls({97, 97, 63, 88, 69, 17}, 3211, 3210, "半径");
constexpr std::array kSoftFields{valueField(3211, 3210, 1, 10, 2)};
constexpr std::array<int32_t, 2> kSoftDefaults{3209, 5};

// Brightness maximum and diffusion: no template of their own, laid out as the minimum's.
constexpr auto kMaxOfLightControls =
    singleSliderControls({97, 97, 63, 88, 69, 36}, 3139, 3138, "検索範囲");
// Same range as the brightness minimum, but with its own ids, 3139 and 3138, which must match the
// layout above.
constexpr std::array kMaxOfLightFields{valueField(3139, 3138, 1, 10, 2)};
constexpr std::array<int32_t, 2> kMaxOfLightDefaults{3137, 5};

constexpr auto kDiffusionControls =
    singleSliderControls({97, 97, 63, 88, 69, 17}, 3164, 3163, "強さ");
constexpr std::array kDiffusionFields{valueField(3164, 3163, 1, 400, 3)};
constexpr std::array<int32_t, 2> kDiffusionDefaults{3162, 16};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<243>::dialogTable() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The first number repeats the template argument, and the next two are the width and
    // height.
    static const FilterDialogTable sheet{{243, 154, 83, kMinOfLightControls},
                                         {kMinOfLightDefaults, kMinOfLightFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<249>::dialogTable() {
    // Two units lower than the other dialogs here, because separatorCy is 67 and 67 + 14 is 81.
    static const FilterDialogTable sheet{{249, 154, 81, kOilpictureControls},
                                         {kOilpictureDefaults, kOilpictureFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<278>::dialogTable() {
    // One unit wider than the dialogs with x 97, since 98 + 50 + 7 is 155.
    static const FilterDialogTable sheet{{278, 155, 83, kOutlineEmphasisControls},
                                         {kOutlineEmphasisDefaults, kOutlineEmphasisFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<247>::dialogTable() {
    static const FilterDialogTable sheet{{247, 155, 83, kPostalizationControls},
                                         {kPostalizationDefaults, kPostalizationFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<250>::dialogTable() {
    static const FilterDialogTable sheet{{250, 155, 83, kScratchControls},
                                         {kScratchDefaults, kScratchFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<276>::dialogTable() {
    static const FilterDialogTable sheet{{276, 154, 83, kSharpEdgeControls},
                                         {kSharpEdgeDefaults, kSharpEdgeFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<258>::dialogTable() {
    static const FilterDialogTable sheet{{258, 154, 83, kSoftControls},
                                         {kSoftDefaults, kSoftFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<242>::dialogTable() {
    static const FilterDialogTable sheet{{242, 154, 83, kMaxOfLightControls},
                                         {kMaxOfLightDefaults, kMaxOfLightFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<248>::dialogTable() {
    static const FilterDialogTable sheet{{248, 154, 83, kDiffusionControls},
                                         {kDiffusionDefaults, kDiffusionFields}};
    return sheet;
}
