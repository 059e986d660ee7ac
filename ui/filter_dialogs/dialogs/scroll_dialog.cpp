/*
 * Supplies the scroll dialog's layout, fields and default record through one dialogTable
 * specialisation. Two edits and a list fill record words 1 to 3, and the colours travel in words 4
 * to 9 without a control.
 */
#include "ui/filter_dialogs/dialogs/scroll_dialog.h"

#include <array>
#include <limits>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 11> kScrollControls{{
    {K::DefaultButton, 1, 100, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 100, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 100, 48, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 100, 67, 50, 13, kFilterResetText},
    {K::Edit, 3150, 57, 7, 27, 13, nullptr},
    {K::Edit, 3152, 57, 28, 27, 13, nullptr},
    {K::Separator, -1, 91, 7, 1, 73, nullptr},
    {K::Label, -1, 8, 9, 33, 8, "横移動量"},
    {K::Label, -1, 8, 30, 34, 8, "縦移動量"},
    {K::Label, -1, 8, 52, 16, 8, "背景"},
    {K::List, 3153, 26, 49, 58, 62, "なし\n繰り返し\n色1\n色2\n背景色"},
}};

constexpr int32_t kAnyMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kAnyMax = std::numeric_limits<int32_t>::max();
// The colour words (fields 4..9) take any value and are not compared.
constexpr FilterField colourField(int index) {
    return {FilterFieldKind::Hidden, index, kAnyMin, kAnyMax, 0, 0, 0, nullptr, false};
}
// The 0 in the slider place means that the shifts have no slider. The last number, 5, leaves room
// for the sign and four digits of -8000.
constexpr std::array kScrollFields{
    FilterField{FilterFieldKind::Integer, 1, -8000, 8000, 3150, 0, 5},
    FilterField{FilterFieldKind::Integer, 2, -8000, 8000, 3152, 0, 5},
    FilterField{FilterFieldKind::List, 3, 0, 4, 3153},
    colourField(4),
    colourField(5),
    colourField(6),
    colourField(7),
    colourField(8),
    colourField(9),
};
// Black, opaque: the opacity word is the high half of a colour's second field.
constexpr int32_t kOpaque = static_cast<int32_t>(0xFFFF0000u);
// Words 4 to 9 are three colours of two words each, so kOpaque stands in words 5, 7 and 9. Its
// high half is 0xFFFF and its low half 0.
constexpr std::array<int32_t, 10> kScrollDefaults{3148,    0, 0,       0, 0,
                                                  kOpaque, 0, kOpaque, 0, kOpaque};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<245>::dialogTable() {
    static const FilterDialogTable sheet{
        {245, 157, 87, kScrollControls}, {kScrollDefaults, kScrollFields}, true};
    return sheet;
}
