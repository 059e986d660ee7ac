/*
 * Lays out four pattern dialogs as constant tables and adds the behaviour that winding needs
 * beyond them. For each dialog, one array places the controls, a second ties record slots to
 * control ids with their limits, and a third gives the default record; dialogTable() joins the
 * three for the base class. The arrays refer to each other by plain numbers, so a changed id, slot
 * or list entry must be changed in each array that uses it. Winding's overrides read the type from
 * the record to enable its size controls and to refresh the dialog.
 */
#include "ui/filter_dialogs/dialogs/carpet_blind_dialogs.h"

#include <QWidget>
#include <array>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/dialogs/size_scale_slider.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 11> kCarpetControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 63, 50, 13, kFilterResetText},
    {K::Separator, -1, 88, 7, 1, 69, nullptr},
    {K::Label, -1, 8, 9, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3780, 56, 7, 27, 13, nullptr},
    {K::Slider, 3781, 7, 20, 77, 10, nullptr},
    {K::Label, -1, 8, 37, 37, 8, "揺らぎ"},
    {K::Edit, 3782, 56, 35, 27, 13, nullptr},
    {K::Slider, 3783, 7, 48, 77, 10, nullptr},
}};
// The first number is the slot in the record: size is slot 1, held to 2..200 and tied to edit 3780
// and slider 3781. Slot 0 holds a leading number that no field describes.
constexpr std::array kCarpetFields{
    FilterField{FilterFieldKind::Integer, 1, 2, 200, 3780, 3781, 3},  // size
    FilterField{FilterFieldKind::Integer, 2, 0, 100, 3782, 3783, 3},  // jitter
};
// Read by slot, this is size 32 and jitter 50 after the leading 3780.
constexpr std::array<int32_t, 3> kCarpetDefaults{3780, 32, 50};

// The size label has the id 3903 where the other labels have -1, because updateEnabling() must
// find it to grey it together with its edit and slider.
constexpr std::array<FilterControl, 13> kWindingControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 99, 48, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 66, 50, 13, kFilterResetText},
    {K::Separator, -1, 90, 7, 1, 73, nullptr},
    {K::Label, -1, 6, 7, 27, 8, "ﾀｲﾌﾟ"},
    {K::List, 3900, 42, 7, 41, 70, "ﾀｲﾌﾟ1\nﾀｲﾌﾟ2"},
    {K::Label, -1, 8, 29, 37, 8, "強さ"},
    {K::Edit, 3901, 56, 27, 27, 13, nullptr},
    {K::Slider, 3902, 6, 40, 77, 10, nullptr},
    {K::Label, 3903, 8, 58, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3904, 56, 56, 27, 13, nullptr},
    {K::Slider, 3905, 6, 69, 77, 10, nullptr},
}};
// A list is stored as the zero-based place of its entry, so the two lines of text in list 3900 go
// with the limits 0..1.
constexpr std::array kWindingFields{
    FilterField{FilterFieldKind::List, 1, 0, 1, 3900},                // type
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3901, 3902, 3},  // strength
    FilterField{FilterFieldKind::Integer, 3, 8, 200, 3904, 3905, 3},  // size
};
constexpr std::array<int32_t, 4> kWindingDefaults{3900, 0, 50, 32};

// Sizes run 4..200 but the slider has positions 0..100, so the two functions translate: the first
// from size to position, the second back.
const FilterSliderMapping kSizeScaleSlider{0, 100, &sizeToSlider, &sliderToSize};

constexpr std::array<FilterControl, 15> kBlindControls{{
    {K::DefaultButton, 1, 101, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 101, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 102, 74, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 101, 109, 50, 13, kFilterResetText},
    {K::Separator, -1, 93, 7, 1, 114, nullptr},
    {K::Label, -1, 7, 7, 33, 10, "ﾀｲﾌﾟ"},
    {K::List, 3790, 47, 7, 40, 75, "ﾀｲﾌﾟ1\nﾀｲﾌﾟ2"},
    {K::Label, -1, 8, 25, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3792, 56, 23, 27, 13, nullptr},
    {K::Slider, 3793, 7, 36, 77, 10, nullptr},
    {K::Label, -1, 8, 49, 37, 8, "ｽﾑｰｼﾞﾝｸﾞ"},
    {K::Edit, 3794, 56, 47, 27, 13, nullptr},
    {K::Slider, 3795, 7, 60, 77, 10, nullptr},
    {K::Label, -1, 7, 79, 33, 10, "方向"},
    {K::List, 3796, 48, 75, 40, 75, "横\n縦"},
}};
const std::array kBlindFields{
    FilterField{FilterFieldKind::List, 1, 0, 1, 3790},                                   // type
    FilterField{FilterFieldKind::Integer, 2, 4, 200, 3792, 3793, 3, &kSizeScaleSlider},  // size
    FilterField{FilterFieldKind::Integer, 3, 1, 100, 3794, 3795, 3},  // smoothing
    FilterField{FilterFieldKind::List, 4, 0, 1, 3796},                // direction
};
// Slots 1 to 4 are type 0, size 10, smoothing 50 and direction 0, in the order of the field
// indexes above.
constexpr std::array<int32_t, 5> kBlindDefaults{3790, 0, 10, 50, 0};

constexpr std::array<FilterControl, 12> kSlashControls{{
    {K::DefaultButton, 1, 105, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 105, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 105, 55, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 105, 79, 50, 13, kFilterResetText},
    {K::Separator, -1, 96, 7, 1, 85, nullptr},
    {K::Label, -1, 6, 11, 24, 8, "ﾀｲﾌﾟ"},
    {K::List, 3800, 37, 7, 46, 77, "直線\nｼﾞｸﾞｻﾞｸﾞ\n曲線"},
    {K::Label, -1, 7, 32, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3801, 55, 30, 27, 13, nullptr},
    {K::Slider, 3802, 6, 43, 77, 10, nullptr},
    {K::Check, 3803, 6, 61, 81, 8, "ｻｲｽﾞをﾗﾝﾀﾞﾑに変更する"},
    {K::Check, 3804, 6, 80, 81, 8, "ｸﾞﾗﾃﾞｰｼｮﾝ"},
}};
// List 3800 has three entries, hence 0..2; an added entry needs a higher maximum here. The check
// boxes store 0 or 1 in slots of their own.
constexpr std::array kSlashFields{
    FilterField{FilterFieldKind::List, 1, 0, 2, 3800},                // type
    FilterField{FilterFieldKind::Integer, 2, 2, 200, 3801, 3802, 3},  // size
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3803},               // random size
    FilterField{FilterFieldKind::Check, 4, 0, 1, 3804},               // gradation
};
constexpr std::array<int32_t, 5> kSlashDefaults{3800, 0, 50, 0, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<355>::dialogTable() {
    // The sheet's size follows from its controls: the buttons end at 98 + 50 = 148 across and the
    // reset button at 63 + 13 = 76 down, and a margin of 7 makes 155 by 83.
    static const FilterDialogTable sheet{{355, 155, 83, kCarpetControls},
                                         {kCarpetDefaults, kCarpetFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<356>::dialogTable() {
    static const FilterDialogTable sheet{{356, 155, 89, kWindingControls},
                                         {kWindingDefaults, kWindingFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<357>::dialogTable() {
    static const FilterDialogTable sheet{{357, 158, 129, kBlindControls},
                                         {kBlindDefaults, kBlindFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<358>::dialogTable() {
    static const FilterDialogTable sheet{{358, 162, 99, kSlashControls},
                                         {kSlashDefaults, kSlashFields}};
    return sheet;
}

void FilterWindingDlg::updateEnabling() {
    // Slot 1 is the type, where 0 is the first list entry.
    const bool grid = record()[1] == 0;
    for (int id : {3903, 3904, 3905})
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(grid);
}

// Only a change of type rewrites the controls; a choice in another field leaves them alone.
void FilterWindingDlg::afterChoice(const FilterField& field) {
    // The type's list, the strength and the size, from the record.
    if (field.index == 1) refreshControls();
}
