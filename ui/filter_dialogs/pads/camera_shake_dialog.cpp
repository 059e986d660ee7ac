/*
 * Edits an angle, a width and a density, the first two also through a dial painted on the dialog
 * itself. Pointer positions go into the current record, and refreshControls then carries them to
 * the edits, whose handlers start the delayed preview. A drag runs from a left press in the dial's
 * frame to endDrag, reached by the release or by a move that finds the button already up.
 */
#include "ui/filter_dialogs/pads/camera_shake_dialog.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/controls/system_colors.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

namespace {

using K = FilterControlKind;

// No template of its own: three values on the left, the dial beside them, the buttons right.
constexpr std::array<FilterControl, 15> kCameraShakeControls{{
    {K::DefaultButton, 1, 178, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 178, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 178, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 178, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 170, 7, 1, 80, nullptr},
    {K::Label, -1, 8, 9, 40, 8, "角度"},
    {K::Edit, 3214, 54, 7, 27, 13, nullptr},
    {K::Slider, 3213, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 36, 40, 8, "幅"},
    {K::Edit, 3216, 54, 34, 27, 13, nullptr},
    {K::Slider, 3215, 7, 47, 75, 10, nullptr},
    {K::Label, -1, 8, 63, 40, 8, "濃度"},
    {K::Edit, 3218, 54, 61, 27, 13, nullptr},
    {K::Slider, 3217, 7, 74, 75, 10, nullptr},
    {K::Label, 3219, 92, 9, 72, 72, nullptr},
}};

constexpr std::array kCameraShakeFields{
    FilterField{FilterFieldKind::Integer, 1, 0, 359, 3214, 3213, 3},
    FilterField{FilterFieldKind::Integer, 2, 1, 99, 3216, 3215, 2},
    FilterField{FilterFieldKind::Integer, 3, 1, 9, 3218, 3217, 1},
};
// Slot 0 is not edited by a field; being non-zero, it lets endDrag mark the previewed record as
// different by writing 0 there. The rest are 45 degrees, width 20 and density 4.
constexpr std::array<int32_t, 4> kCameraShakeDefaults{3212, 45, 20, 4};

constexpr double kShakePi = 3.1415927;

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<259>::dialogTable() {
    static const FilterDialogTable sheet{{259, 235, 90, kCameraShakeControls},
                                         {kCameraShakeDefaults, kCameraShakeFields}};
    return sheet;
}

// Negative values need their own branch because % keeps the sign of its left operand. For -1, (359
// + 1) % 360 is 0, giving 359; for -360, 719 % 360 is 359, giving 0. The 64-bit copy keeps 359 - v
// from overflowing at the lowest int32_t.
int32_t wrapShakeAngle(int32_t typed) {
    const int64_t v = typed;
    if (v < 0) return static_cast<int32_t>(359 - ((359 - v) % 360));
    return static_cast<int32_t>(v % 360);
}

FilterBlurDlg::FilterBlurDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
    : WaitingPreviewDialog(command, record, parent) {
    // The label only supplies the dial's place. Its geometry is kept and the widget hidden, so
    // painting and mouse presses there belong to the dialog.
    if (QWidget* frame = dialogItem(*this, kDialFrameId)) {
        frame->hide();
        dialFrame_ = frame->geometry();
        dial_ = padSquareIn(dialFrame_);
    }
    // A move without the button ends a drag released outside the dialog.
    setMouseTracking(true);
}

void FilterBlurDlg::onFieldChanged(const FilterField& field) {
    // Slot 1 is the angle; the other fields need no wrapping.
    if (field.index != 1) return;
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, field.controlId));
    if (!edit) return;
    const int32_t typed = parseFilterInteger(edit->text().toStdString());
    if (typed >= 0 && typed <= 359) return;
    // Out of range the angle goes round instead of stopping at an end; the typed text stays.
    currentRecord()[1] = wrapShakeAngle(typed);
    // The slider is set directly, as refreshing the controls would also rewrite the edit's text.
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, field.sliderId))) {
        slider->value[0] = currentRecord()[1];
        slider->update();
    }
}

void FilterBlurDlg::shakeFromPointer(QPoint at) {
    int32_t g = pointerWholeDegrees(padCentre(dialFrame_), at);
    // The angle field ends at 359, so a full turn is stored as 0.
    if (g == 360) g = 0;
    const QPoint c = padCentre(dialFrame_);
    const double distance = std::hypot(double(at.x() - c.x()), double(at.y() - c.y()));
    const double reach = 0.45 * dial_.width();
    const double share = reach > 0 ? std::min(1.0, distance / reach) : 1.0;
    currentRecord()[1] = g;
    // The centre would give 0, below the field's minimum of 1.
    currentRecord()[2] = std::max(1, static_cast<int32_t>(99.0 * share));
    update();
}

void FilterBlurDlg::endDrag() {
    // Cleared before the refresh, since the preview waits for as long as a drag lasts.
    dragging_ = false;
    // A 0 here cannot match the current record's slot 0, so the preview counts as outdated even if
    // the drag ended on the old values.
    lastPreviewed()[0] = 0;
    // The edits' change handlers store the values and start the wait.
    refreshControls();
}

void FilterBlurDlg::paintEvent(QPaintEvent* event) {
    WaitingPreviewDialog::paintEvent(event);
    const int side = dial_.width();
    QImage dial = padBuffer(side);
    drawDialFace(dial);
    {
        QPainter p(&dial);
        p.setPen(QPen(platform::sysColor(platform::COLOR_WINDOWTEXT), 1));
        p.setBrush(Qt::NoBrush);
        const double c = side / 2;
        const double t = record()[1] * kShakePi / 180.0;
        // The inverse of the scale in shakeFromPointer: width 99 reaches 45% of the side, which
        // puts the line's end under the pointer. The line runs equally far both ways from the
        // centre, and y grows downwards, so at 90 degrees point b lies below it.
        const double g = 0.45 * side * record()[2] / 99.0;
        const QPoint a(int(c - g * std::cos(t)), int(c - g * std::sin(t)));
        const QPoint b(int(c + g * std::cos(t)), int(c + g * std::sin(t)));
        p.drawLine(a, b);
        for (const QPoint& at : {QPoint(int(c), int(c)), a, b}) p.drawEllipse(at, 8, 8);
    }
    QPainter p(this);
    // The inner block has ended the painter on the buffer by now, so the finished image can be
    // drawn on the dialog.
    paintThroughEllipse(p, dial_, dial);
}

void FilterBlurDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The whole frame accepts a press, including any part outside the dial's square.
    if (event->button() != Qt::LeftButton || !dialFrame_.contains(at)) {
        WaitingPreviewDialog::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    shakeFromPointer(at);
}

void FilterBlurDlg::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking also delivers moves with no button down; these must not change the values.
    if (!dragging_) return;
    if (!(event->buttons() & Qt::LeftButton)) {
        endDrag();
        return;
    }
    shakeFromPointer(event->position().toPoint());
    // Keeps the edits and sliders in step with the dial during the drag.
    refreshControls();
}

void FilterBlurDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    // The release position is stored first, because endDrag hands the record's values to the
    // controls.
    shakeFromPointer(event->position().toPoint());
    endDrag();
}
