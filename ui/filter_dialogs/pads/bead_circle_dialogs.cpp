/*
 * Describes two dialogs as constant data: what controls they have, which record slot each value
 * control edits, and the starting record. The specialised dialogTable functions bundle these parts
 * for FilterTableDialog. Control ids tie the parts together, so an id changed in a control list
 * must change in the field list too.
 */
#include "ui/filter_dialogs/pads/bead_circle_dialogs.h"

#include <array>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// No templates of their own: values on the left, the buttons on the right.
constexpr std::array<FilterControl, 10> kBeadControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 97, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 88, 7, 1, 69, nullptr},
    {K::Label, -1, 8, 9, 36, 8, "ｻｲｽﾞ"},
    {K::Edit, 3119, 54, 7, 27, 13, nullptr},
    {K::Slider, 3118, 7, 20, 75, 10, nullptr},
    {K::Check, 3352, 8, 40, 76, 10, "素材感を残す"},
    {K::Check, 3120, 8, 54, 76, 10, "背景を透明にする"},
}};
// An integer field gives its record slot, its range, then the edit's id before the slider's. The
// slots need not follow the screen order: check box 3352 stands above 3120 but uses slot 3.
constexpr std::array kBeadFields{
    FilterField{FilterFieldKind::Integer, 1, 4, 250, 3119, 3118, 3},
    FilterField{FilterFieldKind::Check, 2, 0, 1, 3120},
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3352},
};
// Indexed by record slot: size 16, 3120 off, 3352 on. No field edits slot 0.
constexpr std::array<int32_t, 4> kBeadDefaults{3117, 16, 0, 1};

constexpr std::array<FilterControl, 11> kCircleControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 97, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 88, 7, 1, 69, nullptr},
    {K::Label, -1, 8, 9, 44, 8, "ｻｲｽﾞ"},
    {K::Edit, 3123, 54, 7, 27, 13, nullptr},
    {K::Slider, 3122, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 41, 44, 8, "最大拡大率"},
    {K::Edit, 3125, 54, 39, 27, 13, nullptr},
    {K::Slider, 3124, 7, 52, 75, 10, nullptr},
}};
constexpr std::array kCircleFields{
    FilterField{FilterFieldKind::Integer, 1, 4, 100, 3123, 3122, 3},
    FilterField{FilterFieldKind::Integer, 2, 1, 5, 3125, 3124, 1},
};
// Slot 1 starts at 16 and slot 2 at 2, both inside their fields' ranges.
constexpr std::array<int32_t, 3> kCircleDefaults{3121, 16, 2};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<237>::dialogTable() {
    // Built at the first call and shared by later ones; the arrays it is built from are static as
    // well.
    static const FilterDialogTable sheet{{237, 154, 80, kBeadControls},
                                         {kBeadDefaults, kBeadFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<238>::dialogTable() {
    static const FilterDialogTable sheet{{238, 154, 80, kCircleControls},
                                         {kCircleDefaults, kCircleFields}};
    return sheet;
}
