/*
 * Maps a knob on a round pad to two values of the record, the angle in slot 1 and the width in
 * slot 2, and draws the pad back from them. pointToDirection and drawMiragePad are inverses up to
 * rounding: both put width 99 at 0.45 of the side from the centre and count angles from the left,
 * so a change to one scale must be made in the other. Typed angles take a path of their own in
 * onFieldChanged, which wraps them.
 */
#include "ui/filter_dialogs/pads/mirage_dialog.h"

#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/controls/system_colors.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/pads/camera_shake_dialog.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 20> kMirageControls{{
    {K::DefaultButton, 1, 189, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 189, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 188, 65, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 189, 99, 50, 13, kFilterResetText},
    {K::Edit, 3222, 54, 7, 27, 13, nullptr},
    {K::Edit, 3224, 54, 35, 27, 13, nullptr},
    {K::Edit, 3226, 54, 63, 27, 13, nullptr},
    {K::Slider, 3221, 7, 20, 75, 10, nullptr},
    {K::Slider, 3223, 7, 48, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 16, 8, "角度"},
    {K::Label, -1, 8, 37, 11, 8, "幅"},
    {K::Separator, -1, 179, 7, 1, 106, nullptr},
    {K::Label, 3232, 92, 7, 79, 79, nullptr},
    {K::Slider, 3225, 7, 76, 75, 10, nullptr},
    {K::Label, -1, 8, 65, 21, 8, "濃度"},
    {K::Edit, 3228, 54, 91, 27, 13, nullptr},
    {K::Slider, 3227, 7, 104, 75, 10, nullptr},
    {K::Label, -1, 8, 93, 18, 8, "数"},
    {K::Label, -1, 92, 97, 19, 8, "条件"},
    {K::List, 3229, 112, 94, 59, 56, "すべて\n明るいところ\n暗いところ"},
}};

constexpr std::array kMirageFields{
    FilterField{FilterFieldKind::Integer, 1, 0, 359, 3222, 3221, 3},
    FilterField{FilterFieldKind::Integer, 2, 1, 99, 3224, 3223, 2},
    FilterField{FilterFieldKind::Integer, 3, 1, 9, 3226, 3225, 1},
    FilterField{FilterFieldKind::Integer, 4, 1, 9, 3228, 3227, 1},
    FilterField{FilterFieldKind::List, 5, 0, 2, 3229},
};
// Tag, angle 45, width 50, density 4, count 4 and the first condition.
constexpr std::array<int32_t, 6> kMirageDefaults{3220, 45, 50, 4, 4, 0};

constexpr double kMiragePi = 3.1415927;

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<260>::dialogTable() {
    static const FilterDialogTable sheet{{260, 246, 121, kMirageControls},
                                         {kMirageDefaults, kMirageFields}};
    return sheet;
}

// Places the knob opposite to the usual cosine and sine direction, so angle 0 lies to the left and
// 90 above. For a side of 100, angle 45 and width 50 the distance is about 22.7, and both offsets
// truncate to -16.
QImage drawMiragePad(int side, int32_t angle, int32_t width, int32_t count) {
    QImage pad = padBuffer(side);
    drawDialFace(pad);
    QPainter p(&pad);
    p.setBrush(Qt::NoBrush);
    const QColor text = platform::sysColor(platform::COLOR_WINDOWTEXT);
    const QColor window = platform::sysColor(platform::COLOR_WINDOW);
    // Halfway between text and window colour, channel by channel, so the copies in between look
    // fainter than the two ends in any colour scheme.
    const QColor between((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                         (text.blue() + window.blue()) / 2);
    const int c = side / 2;
    const double d = 0.45 * side * width / 99.0;
    const double t = angle * kMiragePi / 180.0;
    // Rounded toward zero, as the knob's offset and the copies' places are.
    const int dx = static_cast<int>(-d * std::cos(t));
    const int dy = static_cast<int>(-d * std::sin(t));
    p.setPen(QPen(text, 1));
    p.drawLine(QPoint(c + dx, c + dy), QPoint(c, c));
    // At least 1, since the count is the divisor below; a count of 1 draws no circles between the
    // ends.
    const int copies = std::max(1, count);
    p.setPen(QPen(between, 1));
    // Multiplying before the integer division keeps the spacing even: with an offset of -16 and a
    // count of 4 the circles sit at -4, -8 and -12.
    for (int i = 1; i < copies; ++i)
        p.drawEllipse(QPoint(c + i * dx / copies, c + i * dy / copies), 8, 8);
    p.setPen(QPen(text, 1));
    p.drawEllipse(QPoint(c, c), 8, 8);
    p.drawEllipse(QPoint(c + dx, c + dy), 8, 8);
    return pad;
}

// Only the angle, field 1, needs extra work. A missing edit counts as 0 and is left alone, as is a
// typed value already within 0..359.
void FilterMirrageDlg::onFieldChanged(const FilterField& field) {
    if (field.index == 1) {
        auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, field.controlId));
        const int32_t typed = edit ? parseFilterInteger(edit->text().toStdString()) : 0;
        if (edit && (typed < 0 || typed > 359)) {
            // Out of range the angle goes round instead of stopping at an end; the typed
            // text stays.
            currentRecord()[1] = wrapShakeAngle(typed);
            if (auto* slider =
                    dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, field.sliderId))) {
                // The slider is given the wrapped angle directly and the edit is not written, so
                // the user can go on typing.
                slider->value[0] = currentRecord()[1];
                slider->update();
            }
        }
    }
    // The pad shows the angle, the width and the count.
    update(padRect());
}

void FilterMirrageDlg::pointToDirection(QPoint at) {
    const QPoint c = padCentrePoint();
    int32_t g = pointerWholeDegrees(c, at);
    // A full turn is the same direction as 0, and the angle's field ends at 359.
    if (g == 360) g = 0;
    // Same reach as in drawMiragePad, so the knob is drawn under the pointer. Beyond it the share
    // stops at 1 and only the angle follows; a pad without width also counts as 1 instead of
    // dividing by zero.
    const double reach = 0.45 * padRect().width();
    const double share =
        reach > 0
            ? std::min(1.0, std::hypot(double(c.x() - at.x()), double(c.y() - at.y())) / reach)
            : 1.0;
    currentRecord()[1] = g;
    // Truncated, but never below the field's minimum of 1, which a press on the centre gives. On a
    // side of 100, a distance of 27 is a share of 0.6 and a width of 59.
    currentRecord()[2] = std::max(1, static_cast<int32_t>(share * 99.0));
}

// Slot 3, the density, is not passed on because the pad does not show it.
QImage FilterMirrageDlg::drawPad(int side) const {
    return drawMiragePad(side, record()[1], record()[2], record()[4]);
}
