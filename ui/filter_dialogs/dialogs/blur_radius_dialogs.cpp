/*
 * Describes four blur dialogs as data: each gets a list of controls, two record fields and a
 * default record, made by shared builder functions from its own ids and limits. The specialised
 * dialogTable() functions hand these to FilterTableDialog, whose constructor passes them to its
 * base. A record is three integers: a tag, the radius as the bits of a float, and a reserved
 * value. Fields point at controls by id, so the ids given to both builders have to agree.
 */
#include "ui/filter_dialogs/dialogs/blur_radius_dialogs.h"

#include <array>
#include <limits>

#include "engine/bitmap/runtime/little_endian.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/dialogs/blur_radius_sliders.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 8> blurRadiusControls(int editId, int sliderId,
                                                          int16_t separatorX) {
    return {{
        {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
        {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
        {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
        {K::Button, 3010, 97, 63, 50, 13, kFilterResetText},
        {K::Edit, editId, 54, 7, 27, 13, nullptr},
        {K::Slider, sliderId, 7, 20, 75, 10, nullptr},
        {K::Label, -1, 8, 9, 32, 8, "半径"},
        {K::Separator, -1, separatorX, 7, 1, 69, nullptr},
    }};
}

// The record side of a mapping is an integer holding float bits, so each lambda converts around
// the plain curve: position 20 gives 14.0, which is stored as the bits of that float.
const FilterSliderMapping kRadiusSlider{
    0, 56, [](int32_t bits) { return radiusToSliderPos(filterFieldReal(bits)); },
    [](int32_t position) { return filterRealBits(sliderToRadius(position)); }};
const FilterSliderMapping kGaussRadiusSlider{
    0, 121, [](int32_t bits) { return gaussRadiusToSliderPos(filterFieldReal(bits)); },
    [](int32_t position) { return filterRealBits(gaussSliderToRadius(position)); }};

// Radius in tenths (2.0 up to 50.0 or 500.0) as typed; a stored or recorded block may hold any
// finite radius (the engine holds it to its own limits), shown with the slider at its end. The
// reserved field has no control, nothing reads it and a change of it alone never previews.
std::array<FilterField, 2> blurRadiusFields(int editId, int sliderId, int32_t maximumTenths,
                                            const FilterSliderMapping& mapping) {
    // The field takes the address of the mapping, so callers must pass one that lives as long as
    // the fields, as the two namespace constants do.
    return {{
        {FilterFieldKind::Real, 1, 20, maximumTenths, editId, sliderId, 5, &mapping, true, false},
        {FilterFieldKind::Hidden, 2, std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int32_t>::max(), 0, 0, 0, nullptr, false},
    }};
}

// The older block: tag (ignored, the dialog's stays) and the radius in whole pixels, taken as
// it stands like the radius of a whole block.
bool loadOlderBlurBlock(std::span<int32_t> record, std::span<const uint8_t> block) {
    // Both sizes are checked before anything is written, so a refused block leaves the record as
    // it was.
    if (block.size() != 8 || record.size() != 3) return false;
    const int32_t radius = JQ::loadLEInt32(&block[4]);
    record[1] = filterRealBits(static_cast<float>(radius));
    // The older block carries no reserved value, so the record gets the same 2 as in the defaults.
    record[2] = 2;
    return true;
}

std::array<int32_t, 3> blurRadiusDefaults(int32_t tag) {
    return {tag, filterRealBits(10.0f), 2};
}

// Limit and mapping go together: 5000 tenths is 500.0, the radius at position 121 of the Gaussian
// slider, while 500 tenths is 50.0, reached at position 56 of the shorter one.
const auto kGaussFields = blurRadiusFields(3280, 3279, 5000, kGaussRadiusSlider);
const auto kEdgeFields = blurRadiusFields(3283, 3282, 500, kRadiusSlider);
const auto kNoEdgeFields = blurRadiusFields(3286, 3285, 500, kRadiusSlider);
const auto kUnSharpFields = blurRadiusFields(3296, 3295, 500, kRadiusSlider);
const auto kGaussDefaults = blurRadiusDefaults(3278);
const auto kEdgeDefaults = blurRadiusDefaults(3281);
const auto kNoEdgeDefaults = blurRadiusDefaults(3284);
const auto kUnSharpDefaults = blurRadiusDefaults(3294);
constexpr auto kGaussControls = blurRadiusControls(3280, 3279, 89);
constexpr auto kEdgeControls = blurRadiusControls(3283, 3282, 89);
constexpr auto kNoEdgeControls = blurRadiusControls(3286, 3285, 89);
constexpr auto kUnSharpControls = blurRadiusControls(3296, 3295, 88);

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<270>::dialogTable() {
    // Built at the first call and kept, so the returned reference stays valid for later dialogs.
    static const FilterDialogTable sheet{{270, 154, 83, kGaussControls},
                                         {kGaussDefaults, kGaussFields, &loadOlderBlurBlock}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<271>::dialogTable() {
    static const FilterDialogTable sheet{{271, 154, 83, kEdgeControls},
                                         {kEdgeDefaults, kEdgeFields, &loadOlderBlurBlock}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<272>::dialogTable() {
    static const FilterDialogTable sheet{{272, 154, 83, kNoEdgeControls},
                                         {kNoEdgeDefaults, kNoEdgeFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<275>::dialogTable() {
    static const FilterDialogTable sheet{{275, 154, 83, kUnSharpControls},
                                         {kUnSharpDefaults, kUnSharpFields, &loadOlderBlurBlock}};
    return sheet;
}
