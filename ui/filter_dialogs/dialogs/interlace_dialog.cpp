#include "ui/filter_dialogs/dialogs/interlace_dialog.h"

#include <array>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// No template of its own: the buttons on the right as the other small dialogs place them.
constexpr std::array<FilterControl, 10> kInterlaceControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
    {K::Group, -1, 7, 4, 76, 35, "基本ﾗｲﾝ"},
    {K::Radio, 3144, 14, 15, 64, 10, "偶数を残す"},
    {K::Radio, 3145, 14, 26, 64, 10, "奇数を残す"},
    {K::Group, -1, 7, 43, 76, 35, "補正方法"},
    {K::Radio, 3146, 14, 54, 64, 10, "平均"},
    {K::Radio, 3147, 14, 65, 64, 10, "ｺﾋﾟｰ"},
    {K::Separator, -1, 88, 7, 1, 69, nullptr},
}};

constexpr std::array kInterlaceFields{
    FilterField{FilterFieldKind::Radio, 1, 0, 1, 3144},  // kept lines: 0 even, 1 odd
    FilterField{FilterFieldKind::Radio, 2, 0, 1, 3146},  // replacement: 0 average, 1 copy
};
constexpr std::array<int32_t, 3> kInterlaceDefaults{3143, 0, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<244>::dialogTable() {
    static const FilterDialogTable sheet{{244, 154, 83, kInterlaceControls},
                                         {kInterlaceDefaults, kInterlaceFields}};
    return sheet;
}
