/*
 * Supplies the tables and the pad behaviour of two dialogs that differ mainly in how finely they
 * store a direction. In both, the pointer's angle about the pad's centre is rounded, a full turn
 * is folded back to 0, and the result goes into slot 2 of the record. Drawing reads that slot and
 * turns it into a needle angle, shifted by a quarter turn because directions count from the left
 * and the needle from the top.
 */
#include "ui/filter_dialogs/pads/motion_blur_wind_dialogs.h"

#include <array>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 10> kMotionBlurControls{{
    {K::DefaultButton, 1, 188, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 188, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 190, 50, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 188, 73, 50, 13, kFilterResetText},
    {K::Edit, 3235, 54, 7, 27, 13, nullptr},
    {K::Slider, 3234, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 16, 8, "強さ"},
    {K::Label, -1, 90, 8, 16, 10, "方向"},
    {K::Separator, -1, 179, 7, 1, 79, nullptr},
    {K::Label, 3236, 94, 7, 79, 79, nullptr},
}};
constexpr std::array kMotionBlurFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 100, 3235, 3234, 3},
    FilterField{FilterFieldKind::Hidden, 2, 0, 359},  // on the pad only
};
// Tag, strength 13 and direction 0, the needle to the left.
constexpr std::array<int32_t, 3> kMotionBlurDefaults{3233, 13, 0};

constexpr std::array<FilterControl, 10> kWindControls{{
    {K::DefaultButton, 1, 188, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 188, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 188, 50, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 188, 73, 50, 13, kFilterResetText},
    {K::Edit, 3199, 54, 7, 27, 13, nullptr},
    {K::Slider, 3198, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 32, 8, "風の強さ"},
    {K::Label, -1, 87, 8, 16, 8, "方向"},
    {K::Separator, -1, 179, 7, 1, 79, nullptr},
    {K::Label, 3200, 92, 7, 79, 79, nullptr},
}};
constexpr std::array kWindFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 100, 3199, 3198, 3},
    FilterField{FilterFieldKind::Hidden, 2, 0, 3},  // on the pad only
};
constexpr std::array<int32_t, 3> kWindDefaults{3197, 20, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<261>::dialogTable() {
    static const FilterDialogTable sheet{{261, 245, 93, kMotionBlurControls},
                                         {kMotionBlurDefaults, kMotionBlurFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<255>::dialogTable() {
    static const FilterDialogTable sheet{{255, 245, 93, kWindControls},
                                         {kWindDefaults, kWindFields}};
    return sheet;
}

int32_t motionBlurDirectionAt(QPoint centre, QPoint pointer) {
    const int32_t g = pointerWholeDegrees(centre, pointer);
    return g == 360 ? 0 : g;
}

// Gives 1 for a pointer straight above the centre. Halves go up, so 45 degrees is already 1, and
// from 315 degrees on the quotient rounds to 4, which is left again and folds to 0.
int32_t windDirectionAt(QPoint centre, QPoint pointer) {
    const int32_t q = roundHalfUp(
        pointerDegrees(double(centre.y() - pointer.y()), double(centre.x() - pointer.x())) / 90.0);
    return q == 4 ? 0 : q;
}

void FilterMotionBlurDlg::pointToDirection(QPoint at) {
    currentRecord()[2] = motionBlurDirectionAt(padCentrePoint(), at);
}

// A stored 90 gives a needle angle of 0, straight up, and a stored 0 gives -90, to the left.
QImage FilterMotionBlurDlg::drawPad(int side) const {
    // The direction counts from the left; the needle's angle from straight up.
    return drawTickedPad(side, 16, 0.0, record()[2] - 90.0);
}

void FilterWindDlg::pointToDirection(QPoint at) {
    currentRecord()[2] = windDirectionAt(padCentrePoint(), at);
}

QImage FilterWindDlg::drawPad(int side) const {
    // Directions 0, 1, 2 and 3 become needle angles of -90, 0, 90 and 180 degrees: left, up, right
    // and down.
    return drawTickedPad(side, 4, 0.0, 90.0 * record()[2] - 90.0);
}
