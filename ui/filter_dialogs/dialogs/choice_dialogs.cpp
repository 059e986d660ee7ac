/*
 * Defines three dialogs whose values are picked rather than typed, as tables of controls, fields
 * and defaults that dialogTable() joins for the base class. Each choice is stored as a small
 * number counted from 0 in the record slot named by its field, after a leading number in slot 0
 * that no field describes. None of them has a slider or an edit, so the fields stop at the
 * control's id.
 */
#include "ui/filter_dialogs/dialogs/choice_dialogs.h"

#include <array>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 7> kOutlineSamplingControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Label, -1, 8, 9, 32, 8, "抽出方法"},
    {K::List, 3301, 43, 7, 39, 69, "ﾀｲﾌﾟ1\nﾀｲﾌﾟ2\nﾀｲﾌﾟ3\nﾀｲﾌﾟ4\nﾀｲﾌﾟ5\nﾀｲﾌﾟ6"},
    {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 97, 63, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 69, nullptr},
}};
// The six lines of text in list 3301 are stored as 0..5, so the maximum has to follow the number
// of entries.
constexpr std::array kOutlineSamplingFields{
    FilterField{FilterFieldKind::List, 1, 0, 5, 3301},
};
constexpr std::array<int32_t, 2> kOutlineSamplingDefaults{3300, 0};

constexpr std::array<FilterControl, 8> kScratchnoiseControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Radio, 3127, 33, 8, 19, 8, "横"},
    {K::Radio, 3128, 33, 19, 21, 8, "縦"},
    {K::Check, 3129, 10, 36, 43, 8, "補正する"},
    {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
    {K::Separator, -1, 89, 7, 1, 49, nullptr},
    {K::Label, -1, 8, 8, 18, 8, "方向"},
}};
// A radio field names just the first button of its group: 3127 stands for 0 and the next id, 3128,
// for 1. The ids of a group therefore have to stay consecutive and in the order of the values.
constexpr std::array kScratchnoiseFields{
    FilterField{FilterFieldKind::Radio, 1, 0, 1, 3127},  // direction: 0 rows, 1 columns
    FilterField{FilterFieldKind::Check, 2, 0, 1, 3129},  // correct
};
// Starts with rows chosen and the correction off.
constexpr std::array<int32_t, 3> kScratchnoiseDefaults{3126, 0, 0};

constexpr std::array<FilterControl, 6> kSolarizationControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 102, 44, 44, 11, kFilterPreviewText},
    {K::Separator, -1, 89, 7, 1, 48, nullptr},
    {K::Radio, 3251, 8, 8, 62, 8, "明るい方に補正"},
    {K::Radio, 3252, 8, 23, 62, 8, "暗い方に補正"},
}};
constexpr std::array kSolarizationFields{
    FilterField{FilterFieldKind::Radio, 1, 0, 1, 3251},  // 0 the bright side, 1 the dark side
};
constexpr std::array<int32_t, 2> kSolarizationDefaults{3250, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<277>::dialogTable() {
    // The number in the sheet repeats the template argument; keep the two the same.
    static const FilterDialogTable sheet{{277, 154, 83, kOutlineSamplingControls},
                                         {kOutlineSamplingDefaults, kOutlineSamplingFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<239>::dialogTable() {
    static const FilterDialogTable sheet{{239, 154, 63, kScratchnoiseControls},
                                         {kScratchnoiseDefaults, kScratchnoiseFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<265>::dialogTable() {
    static const FilterDialogTable sheet{{265, 154, 63, kSolarizationControls},
                                         {kSolarizationDefaults, kSolarizationFields}};
    return sheet;
}
