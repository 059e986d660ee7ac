/*
 * Describes four filter dialogs as constant data: placed controls, fields that tie record elements
 * to control ids, and a default record. The dialogTable specialisations hand these to the shared
 * template, which is selected by dialog number. A field's index is the element it uses in the
 * record, and element 0 has no field. Only the two-tone dialog adds behaviour, switching its
 * threshold controls by the type chosen.
 */
#include "ui/filter_dialogs/dialogs/slider_list_dialogs.h"

#include <QWidget>
#include <array>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// The separator starts at 7 and is 65 high, ending 7 short of the dialog height of 79, so a new
// height in dialogTable needs a new one here. The threshold label has an id instead of -1 because
// updateEnabling looks it up.
constexpr std::array<FilterControl, 10> kNichiControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 59, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 65, nullptr},
    {K::Edit, 3573, 54, 26, 27, 13, nullptr},
    {K::Slider, 3572, 7, 39, 75, 10, nullptr},
    {K::Label, 3571, 8, 28, 34, 8, "しきい値"},
    {K::List, 3574, 36, 7, 45, 90,
     "単純２値\n誤差拡散\n横万線\n斜め万線\n網点\n渦巻き\nディザ\nランダム"},
    {K::Label, -1, 8, 9, 17, 10, "ﾀｲﾌﾟ"},
}};
// After the kind come the record index, the lowest and highest value, the edit and its slider. The
// edit comes first although its id is the higher one here.
constexpr std::array kNichiFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 254, 3573, 3572, 3},  // threshold
    FilterField{FilterFieldKind::List, 2, 0, 7, 3574},                // type
};
constexpr std::array<int32_t, 3> kNichiDefaults{3570, 128, 0};

constexpr std::array<FilterControl, 10> kNoiseControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Label, -1, 8, 39, 14, 8, "色"},
    {K::List, 3133, 28, 36, 53, 64, "ﾓﾉﾄｰﾝ\nｶﾗｰ\n赤\n黄\n緑\nｼｱﾝ\n青\nﾏｾﾞﾝﾀ"},
    {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 67, nullptr},
    {K::Edit, 3132, 54, 7, 27, 13, nullptr},
    {K::Slider, 3131, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 18, 8, "濃度"},
}};
// The list maximum is the last of eight rows counted from 0, so a row added to the control's text
// needs a higher maximum here.
constexpr std::array kNoiseFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 100, 3132, 3131, 3},  // density
    FilterField{FilterFieldKind::List, 2, 0, 7, 3133},                // colour
};
constexpr std::array<int32_t, 3> kNoiseDefaults{3130, 50, 0};

constexpr std::array<FilterControl, 10> kTwistControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 97, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 96, 63, 50, 13, kFilterResetText},
    {K::Edit, 3103, 54, 7, 27, 13, nullptr},
    {K::Separator, -1, 89, 7, 1, 69, nullptr},
    {K::Slider, 3102, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 19, 8, "ｻｲｽﾞ"},
    {K::Label, -1, 8, 35, 16, 8, "方向"},
    {K::List, 3104, 28, 33, 53, 71, "90度\n180度\n270度\nﾗﾝﾀﾞﾑ"},
}};
constexpr std::array kTwistFields{
    FilterField{FilterFieldKind::Integer, 1, 2, 200, 3103, 3102, 3},  // size
    FilterField{FilterFieldKind::List, 2, 0, 3, 3104},                // direction
};
constexpr std::array<int32_t, 3> kTwistDefaults{3101, 20, 0};

constexpr std::array<FilterControl, 13> kThornControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Button, 3010, 97, 66, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 72, nullptr},
    {K::Edit, 3185, 54, 7, 27, 13, nullptr},
    {K::Slider, 3184, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 32, 8, "ｻｲｽﾞ"},
    {K::Edit, 3187, 54, 35, 27, 13, nullptr},
    {K::Slider, 3186, 7, 48, 75, 10, nullptr},
    {K::Label, -1, 8, 37, 19, 8, "強さ"},
    {K::Label, -1, 8, 68, 17, 8, "方向"},
    {K::List, 3188, 28, 65, 53, 46, "外側へ\n内側へ\nﾗﾝﾀﾞﾑ"},
    {K::Check, 3009, 98, 47, 44, 11, kFilterPreviewText},
}};
// Two integer fields push the direction to element 3, so the default record has four elements, its
// last value 2 being the third row of the list.
constexpr std::array kThornFields{
    FilterField{FilterFieldKind::Integer, 1, 8, 200, 3185, 3184, 3},  // size
    FilterField{FilterFieldKind::Integer, 2, 0, 100, 3187, 3186, 3},  // strength
    FilterField{FilterFieldKind::List, 3, 0, 2, 3188},                // direction
};
constexpr std::array<int32_t, 4> kThornDefaults{3183, 8, 15, 2};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<246>::dialogTable() {
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // 246 repeats the template argument.
    static const FilterDialogTable sheet{{246, 155, 79, kNichiControls},
                                         {kNichiDefaults, kNichiFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<240>::dialogTable() {
    static const FilterDialogTable sheet{{240, 155, 81, kNoiseControls},
                                         {kNoiseDefaults, kNoiseFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<235>::dialogTable() {
    static const FilterDialogTable sheet{{235, 154, 83, kTwistControls},
                                         {kTwistDefaults, kTwistFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<252>::dialogTable() {
    static const FilterDialogTable sheet{{252, 154, 86, kThornControls},
                                         {kThornDefaults, kThornFields}};
    return sheet;
}

void FilterNichiDlg::updateEnabling() {
    const bool simple = record()[2] == 0;
    // The ids are the threshold's label, slider and edit; an id without a widget is skipped.
    for (int id : {3571, 3572, 3573})
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(simple);
}
