/*
 * Supplies the layout, value ranges and default record of the notch dialog through one dialogTable
 * specialisation.
 */
#include "ui/filter_dialogs/dialogs/notch_dialog.h"

#include <array>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 15> kNotchControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 96, 57, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 97, 84, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 17, 8, "ｻｲｽﾞ"},
    {K::Edit, 3550, 54, 7, 27, 13, nullptr},
    {K::Slider, 3551, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 35, 28, 8, "ﾊﾞﾗ付き"},
    {K::Edit, 3552, 54, 33, 27, 13, nullptr},
    {K::Slider, 3553, 7, 46, 75, 10, nullptr},
    {K::Label, -1, 8, 61, 35, 8, "横揺れ度"},
    {K::Edit, 3554, 54, 59, 27, 13, nullptr},
    {K::Slider, 3555, 7, 72, 75, 10, nullptr},
    {K::Check, 3556, 7, 87, 56, 8, "角を丸くする"},
    {K::Separator, -1, 88, 7, 1, 90, nullptr},
}};

// Ties record words 1 to 4 to control ids, which must match those in kNotchControls: word 2, the
// size, runs from 8 to 200 in edit 3550 and slider 3551.
constexpr std::array kNotchFields{
    FilterField{FilterFieldKind::Check, 1, 0, 1, 3556},               // round corners
    FilterField{FilterFieldKind::Integer, 2, 8, 200, 3550, 3551, 3},  // size
    FilterField{FilterFieldKind::Integer, 3, 0, 100, 3552, 3553, 3},  // variation
    FilterField{FilterFieldKind::Integer, 4, 0, 100, 3554, 3555, 3},  // sway
};
// Word 0 belongs to no field. The rest follow kNotchFields: corners not rounded, size 16,
// variation 50, sway 0.
constexpr std::array<int32_t, 5> kNotchDefaults{3550, 0, 16, 50, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<311>::dialogTable() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const FilterDialogTable sheet{{311, 154, 104, kNotchControls},
                                         {kNotchDefaults, kNotchFields}};
    return sheet;
}
