/*
 * Holds the layouts, fields and default records of the patchwork and wrinkles dialogs and returns
 * them through one dialogTable specialisation for each. Wrinkles is tables alone, while patchwork
 * also has a rule that ties its threshold controls to the chosen mode. That rule finds the
 * controls by id, so the ids in the layout, the fields and updateEnabling have to agree.
 */
#include "ui/filter_dialogs/dialogs/patchwork_wrinkles_dialogs.h"

#include <QWidget>
#include <array>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// The threshold label has the id 3116, where the other labels have -1, because updateEnabling must
// find it to grey it out together with its edit and slider.
constexpr std::array<FilterControl, 18> kPatchworkControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 67, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 97, 112, 50, 13, kFilterResetText},
    {K::Radio, 3109, 25, 8, 27, 8, "四角"},
    {K::Radio, 3110, 55, 8, 26, 8, "三角"},
    {K::Edit, 3112, 54, 27, 27, 13, nullptr},
    {K::Slider, 3111, 7, 40, 75, 10, nullptr},
    {K::List, 3113, 29, 51, 52, 65, "輝度\n白黒\nﾁｪｯｸ模様\nﾗﾝﾀﾞﾑ"},
    {K::Edit, 3318, 54, 74, 27, 13, nullptr},
    {K::Slider, 3117, 7, 87, 75, 10, nullptr},
    {K::Check, 3114, 22, 99, 52, 12, "位相をずらす"},
    {K::Check, 3115, 22, 113, 55, 12, "揺らぎをなくす"},
    {K::Separator, -1, 88, 7, 1, 118, nullptr},
    {K::Label, -1, 8, 29, 22, 8, "ｻｲｽﾞ"},
    {K::Label, -1, 8, 8, 16, 8, "ﾀｲﾌﾟ"},
    {K::Label, -1, 8, 54, 18, 8, "ﾓｰﾄﾞ"},
    {K::Label, 3116, 8, 76, 31, 8, "しきい値"},
}};
// The radio field names the first button, 3109, and its range of 0 to 1 covers the two buttons
// 3109 and 3110. The threshold pairs edit 3318 with slider 3117, so the ids are not neighbours as
// they are for the size.
constexpr std::array kPatchworkFields{
    FilterField{FilterFieldKind::Radio, 1, 0, 1, 3109},               // shape
    FilterField{FilterFieldKind::Integer, 2, 3, 200, 3112, 3111, 3},  // size
    FilterField{FilterFieldKind::List, 3, 0, 3, 3113},                // mode
    FilterField{FilterFieldKind::Integer, 4, 1, 99, 3318, 3117, 2},   // threshold
    FilterField{FilterFieldKind::Check, 5, 0, 1, 3114},               // shift
    FilterField{FilterFieldKind::Check, 6, 0, 1, 3115},               // steady
};
constexpr std::array<int32_t, 7> kPatchworkDefaults{3108, 0, 16, 0, 50, 0, 0};

// List order does not show which slider goes with which edit: slider 3181 follows edit 3180, but
// at y 76 it sits under edit 3182, and slider 3179 at y 48 sits under 3180.
constexpr std::array<FilterControl, 15> kWrinklesControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Button, 3010, 97, 91, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 97, nullptr},
    {K::Edit, 3178, 54, 7, 27, 13, nullptr},
    {K::Slider, 3177, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 16, 8, "強さ"},
    {K::Edit, 3180, 54, 35, 27, 13, nullptr},
    {K::Slider, 3181, 7, 76, 75, 10, nullptr},
    {K::Label, -1, 8, 37, 20, 8, "ﾚﾍﾞﾙ"},
    {K::Edit, 3182, 54, 63, 27, 13, nullptr},
    {K::Slider, 3179, 7, 48, 75, 10, nullptr},
    {K::Label, -1, 8, 65, 20, 8, "ﾀｲﾌﾟ"},
    {K::Check, 3351, 27, 95, 41, 9, "補正する"},
    {K::Check, 3009, 99, 58, 44, 11, kFilterPreviewText},
}};
constexpr std::array kWrinklesFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 200, 3178, 3177, 3},  // strength
    FilterField{FilterFieldKind::Integer, 2, 1, 9, 3180, 3179, 1},    // level
    FilterField{FilterFieldKind::Integer, 3, 1, 100, 3182, 3181, 3},  // pattern number
    FilterField{FilterFieldKind::Check, 4, 0, 1, 3351},               // correct
};
// Word 0 has no field; then strength 30, level 6, pattern number 1 and correction off.
constexpr std::array<int32_t, 5> kWrinklesDefaults{3176, 30, 6, 1, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<236>::dialogTable() {
    static const FilterDialogTable sheet{{236, 154, 132, kPatchworkControls},
                                         {kPatchworkDefaults, kPatchworkFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<251>::dialogTable() {
    static const FilterDialogTable sheet{{251, 154, 111, kWrinklesControls},
                                         {kWrinklesDefaults, kWrinklesFields}};
    return sheet;
}

void FilterPatchworkDlg::updateEnabling() {
    // Modes 0 and 1 are the first two texts of list 3113. Reordering that list would enable the
    // threshold for the wrong modes.
    const bool thresholdUsed = record()[3] == 0 || record()[3] == 1;
    for (int id : {3116, 3117, 3318})
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(thresholdUsed);
}
