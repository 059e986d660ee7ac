/*
 * Describes four filter dialogs as constant tables: the controls with their places and texts, the
 * fields tying controls to record positions, and the default record. Each dialogTable
 * specialisation hands its set to the shared FilterTableDialog. The maze and woodcut dialogs add
 * hooks for what a table cannot express, namely the colour words in their records and the maze's
 * greyed ratio controls. A field's index is its position in the record, so fields and defaults
 * must change together.
 */
#include "ui/filter_dialogs/dialogs/maze_woodcut_dialogs.h"

#include <QWidget>
#include <array>
#include <limits>

#include "filters/third/base/record_colour.h"
#include "filters/third/commands/filter_woodcut_command.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// The full int32 range, because a packed colour word may have any bit pattern, negative values
// included.
constexpr int32_t kMazeAnyMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMazeAnyMax = std::numeric_limits<int32_t>::max();
// A colour word: any value, compared like the other fields.
constexpr FilterField colourWord(int index) {
    return {FilterFieldKind::Hidden, index, kMazeAnyMin, kMazeAnyMax};
}

// A row gives kind, id, x, y, width, height and text. Controls that nothing looks up carry id -1;
// the ratio label has a real id, 3547, because updateEnabling greys it together with its edit and
// slider.
constexpr std::array<FilterControl, 17> kMazeControls{{
    {K::DefaultButton, 1, 94, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 94, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 95, 64, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 94, 97, 50, 13, kFilterResetText},
    {K::Radio, 3540, 7, 7, 37, 8, "長方型"},
    {K::Radio, 3541, 48, 7, 36, 8, "正方型"},
    {K::Label, -1, 8, 23, 21, 8, "ｻｲｽﾞ"},
    {K::Edit, 3542, 54, 21, 27, 13, nullptr},
    {K::Slider, 3543, 7, 34, 75, 10, nullptr},
    {K::Label, -1, 8, 49, 38, 8, "敷き詰め度"},
    {K::Edit, 3544, 54, 47, 27, 13, nullptr},
    {K::Slider, 3545, 7, 60, 75, 10, nullptr},
    {K::Check, 3546, 7, 75, 79, 8, "描画色のみ使用する"},
    {K::Label, 3547, 8, 90, 33, 8, "色の比率"},
    {K::Edit, 3548, 54, 88, 27, 13, nullptr},
    {K::Slider, 3549, 7, 101, 75, 10, nullptr},
    {K::Separator, -1, 87, 7, 1, 103, nullptr},
}};
// An Integer field names its range, edit, slider and the digit count of its maximum, such as 3 for
// 100. The Radio field names only the first button, 3540; the second has the next id, matching the
// range 0..1.
constexpr std::array kMazeFields{
    FilterField{FilterFieldKind::Radio, 1, 0, 1, 3540},               // shape
    FilterField{FilterFieldKind::Integer, 2, 4, 100, 3542, 3543, 3},  // cell size
    FilterField{FilterFieldKind::Integer, 3, 0, 10, 3544, 3545, 2},   // fill degree
    FilterField{FilterFieldKind::Integer, 4, 0, 100, 3548, 3549, 3},  // colour ratio
    FilterField{FilterFieldKind::Check, 5, 0, 1, 3546},               // drawing colour only
    colourWord(6),
    colourWord(7),
};
// Position 0 holds the record's leading number and the fields start at 1, so seven fields need
// eight values: shape 0, size 16, fill 10, ratio 50, check off, then the two halves of black.
constexpr std::array<int32_t, 8> kMazeDefaults{
    3540, 0, 16, 10, 50, 0, kRecordBlackLow, kRecordBlackHigh};

// The list's entries are separated by line breaks, and their order gives the stored number: six
// entries for the range 0..5.
constexpr std::array<FilterControl, 9> kLineGradationControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 43, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 58, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 17, 10, "ﾀｲﾌﾟ"},
    {K::List, 3530, 36, 7, 45, 90, "縦線\n横線\n４５度線\n１３５度線\n三角\n四角"},
    {K::Label, -1, 8, 28, 20, 8, "ｻｲｽﾞ"},
    {K::Edit, 3531, 54, 26, 27, 13, nullptr},
    {K::Slider, 3532, 7, 39, 75, 10, nullptr},
}};
constexpr std::array kLineGradationFields{
    FilterField{FilterFieldKind::List, 1, 0, 5, 3530},                // line type
    FilterField{FilterFieldKind::Integer, 2, 4, 400, 3531, 3532, 3},  // band size
};
// The first line type with a band size of 30.
constexpr std::array<int32_t, 3> kLineGradationDefaults{3530, 0, 30};

constexpr std::array<FilterControl, 10> kBumpyControls{{
    {K::DefaultButton, 1, 96, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 96, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 96, 45, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 96, 61, 50, 13, kFilterResetText},
    {K::Label, -1, 7, 10, 28, 8, "度合い"},
    {K::Edit, 3522, 54, 7, 27, 13, nullptr},
    {K::Slider, 3523, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 7, 40, 16, 8, "距離"},
    {K::Edit, 3520, 54, 37, 27, 13, nullptr},
    {K::Slider, 3521, 7, 50, 75, 10, nullptr},
}};
// Record order differs from id order here: position 1 belongs to edit 3522 and position 2 to 3520.
constexpr std::array kBumpyFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 9, 3522, 3523, 1},   // brightness steps
    FilterField{FilterFieldKind::Integer, 2, 1, 10, 3520, 3521, 2},  // relief distance
};
// Brightness steps 4, relief distance 1.
constexpr std::array<int32_t, 3> kBumpyDefaults{3520, 4, 1};

constexpr std::array<FilterControl, 12> kWoodcutControls{{
    {K::DefaultButton, 1, 96, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 96, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 96, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 96, 67, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 14, 8, "荒さ"},
    {K::Edit, 3510, 54, 7, 27, 13, nullptr},
    {K::Slider, 3511, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 37, 37, 8, "単純さ"},
    {K::Edit, 3512, 54, 35, 27, 13, nullptr},
    {K::Slider, 3513, 7, 49, 75, 10, nullptr},
    {K::Label, -1, 8, 65, 27, 8, "色候補"},
    {K::List, 3514, 40, 63, 42, 72, "黒\n色1\n色2\n背景色"},
}};
// Simplicity comes first in the record although roughness stands first in the dialog. Both default
// to 15, so a mix-up of the two shows only once the values differ.
constexpr std::array kWoodcutFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 50, 3512, 3513, 2},  // simplicity
    FilterField{FilterFieldKind::Integer, 2, 1, 50, 3510, 3511, 2},  // roughness
    FilterField{FilterFieldKind::List, 3, 0, 3, 3514},               // ink choice
    colourWord(4),
    colourWord(5),
};
// Choice 0 is black, and the two colour words agree with it from the start.
constexpr std::array<int32_t, 6> kWoodcutDefaults{
    3510, 15, 15, 0, kRecordBlackLow, kRecordBlackHigh};

}  // namespace

// The number 310 is the template argument and also the first value of the sheet, followed by the
// dialog's width and height; the two numbers have to match. The local static is built at the first
// call and lives on, so the returned reference stays valid.
template <>
const FilterDialogTable& FilterTableDialog<310>::dialogTable() {
    static const FilterDialogTable sheet{{310, 151, 117, kMazeControls},
                                         {kMazeDefaults, kMazeFields}};
    return sheet;
}

// The list's six names and the field's range meet in this sheet, so a new line type needs both
// tables changed.
template <>
const FilterDialogTable& FilterTableDialog<309>::dialogTable() {
    static const FilterDialogTable sheet{{309, 155, 78, kLineGradationControls},
                                         {kLineGradationDefaults, kLineGradationFields}};
    return sheet;
}

// Uses the tables as they are; FilterBumpyDlg overrides no hook.
template <>
const FilterDialogTable& FilterTableDialog<308>::dialogTable() {
    static const FilterDialogTable sheet{{308, 153, 81, kBumpyControls},
                                         {kBumpyDefaults, kBumpyFields}};
    return sheet;
}

// The sheet's colour words at 4 and 5 have no control; the two woodcut hooks below fill them.
template <>
const FilterDialogTable& FilterTableDialog<307>::dialogTable() {
    static const FilterDialogTable sheet{{307, 153, 87, kWoodcutControls},
                                         {kWoodcutDefaults, kWoodcutFields}};
    return sheet;
}

// Overwrites whatever colour the record brought along at position 6.
void FilterMazeDlg::onInitDialog() {
    // The command keeps no drawing colour, so the walls are always opaque black.
    setRecordColourAt(currentRecord(), 6, kRecordBlack);
}

void FilterMazeDlg::updateEnabling() {
    // Position 5 is the check for using only the drawing colour. While it is 1, the label, edit
    // and slider of the ratio are greyed, but the ratio's value stays in the record.
    const bool ratioUsed = record()[5] == 0;
    for (int id : {3547, 3548, 3549})
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(ratioUsed);
}

// The ink is derived from the choice at position 3, so a colour stored in the record earlier is
// replaced.
void FilterWoodcutDlg::onInitDialog() {
    setRecordColourAt(currentRecord(), 4, CFilterWoodcut::inkFor(record()[3]));
}

void FilterWoodcutDlg::onFieldChanged(const FilterField& field) {
    // Only a change of the choice can alter the ink; the other fields leave the colour words
    // alone. Together with onInitDialog this keeps the words in step with the list.
    if (field.index == 3)
        setRecordColourAt(currentRecord(), 4, CFilterWoodcut::inkFor(record()[3]));
}
