/*
 * Supplies the tables and the direction logic for two dialogs whose direction is picked on a round
 * pad. A pointer position goes to pointToDirection, which converts it to a small number and stores
 * it in the current record; drawPad reads that number back and turns it into the needle's angle.
 * The two conversions must therefore agree on the numbering. The direction is a Hidden field in
 * each table, with no control id.
 */
#include "ui/filter_dialogs/dialogs/direction_pad_dialogs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 6> kEmbossControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 63, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 69, nullptr},
    {K::Label, 3208, 12, 7, 69, 69, "方向"},
}};
constexpr std::array kEmbossFields{
    FilterField{FilterFieldKind::Hidden, 1, 0, 7},  // direction, on the pad
};
// Word 1 starts at direction 7, which is up-left in the pad's clockwise numbering.
constexpr std::array<int32_t, 2> kEmbossDefaults{3207, 7};

constexpr std::array<FilterControl, 13> kLightAndShadowControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 112, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 118, nullptr},
    {K::Label, -1, 8, 9, 37, 8, "高さ"},
    {K::Edit, 3193, 54, 7, 27, 13, nullptr},
    {K::Slider, 3192, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 37, 37, 8, "光の強さ"},
    {K::Edit, 3195, 54, 35, 27, 13, nullptr},
    {K::Slider, 3194, 7, 48, 75, 10, nullptr},
    {K::Label, -1, 8, 64, 37, 8, "光源"},
    {K::Label, 3196, 27, 74, 50, 50, "光源"},
}};
constexpr std::array kLightAndShadowFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 10, 3193, 3192, 2},   // height
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3195, 3194, 3},  // light strength
    FilterField{FilterFieldKind::Hidden, 3, 0, 3},                    // light source, on the pad
};
constexpr std::array<int32_t, 4> kLightAndShadowDefaults{3191, 5, 50, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<254>::dialogTable() {
    static const FilterDialogTable sheet{{254, 155, 83, kEmbossControls},
                                         {kEmbossDefaults, kEmbossFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<253>::dialogTable() {
    static const FilterDialogTable sheet{{253, 155, 132, kLightAndShadowControls},
                                         {kLightAndShadowDefaults, kLightAndShadowFields}};
    return sheet;
}

int32_t embossPointToDirection(int cx, int cy, int px, int py) {
    const double t = pointerDegrees(double(cy - py), double(cx - px));
    // Rounds to the nearest 45 degrees: t = 30 gives floor(1.33) = 1, then g = 1. From 337.5 up g
    // is 8, the same direction as 0.
    int32_t g = (1 + static_cast<int32_t>(std::floor(t / 22.5))) / 2;
    if (g == 8) g = 0;
    // g counts from the left and direction from the top, two steps on: above is t = 90, g = 2,
    // direction 0, while left gives -2 and wraps to 6.
    const int32_t direction = g - 2;
    return direction < 0 ? direction + 8 : direction;
}

int32_t shadingPointToDirection(int cx, int cy, int px, int py) {
    const double t = pointerDegrees(double(cy - py), double(cx - px));
    // t = 100, just right of straight up, gives 1. A t of exactly 360 would give 4, which the
    // clamp holds at 3.
    return std::clamp(static_cast<int32_t>(t / 90.0), 0, 3);
}

void FilterEmbossDlg::pointToDirection(QPoint at) {
    const QPoint c = padCentrePoint();
    currentRecord()[1] = embossPointToDirection(c.x(), c.y(), at.x(), at.y());
}

QImage FilterEmbossDlg::drawPad(int side) const {
    // Eight ticks from straight up; direction 0 points up, clockwise.
    return drawTickedPad(side, 8, 0.0, 45.0 * record()[1]);
}

void FilterLightAndShadowDlg::pointToDirection(QPoint at) {
    const QPoint c = padCentrePoint();
    currentRecord()[3] = shadingPointToDirection(c.x(), c.y(), at.x(), at.y());
}

QImage FilterLightAndShadowDlg::drawPad(int side) const {
    // Four ticks on the diagonals; light source 0 (upper left) points up-left.
    const int32_t d = record()[3];
    // Needle angles run clockwise from up: source 0 gives 315 and source 1 gives 45. The added 4
    // is needed because -1 % 4 is -1 in C++.
    return drawTickedPad(side, 4, 45.0, 90.0 * (((d - 1) % 4 + 4) % 4) + 45.0);
}
