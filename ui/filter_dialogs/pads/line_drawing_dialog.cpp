/*
 * Draws a dial of hue wedges and turns it by the pointer's movement, keeping the base angle in
 * slot 3 of the record. A press stores the difference between that angle and the pointer's in
 * offset_, and each move adds the pointer's current angle to it, so the dial does not jump when
 * taken hold of. Only moves change the angle; a release or a lost button just ends the drag and
 * asks for the preview. The dial is drawn anew from the record at each paint.
 */
#include "ui/filter_dialogs/pads/line_drawing_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <array>
#include <cmath>
#include <limits>

#include "platform/controls/system_colors.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

namespace {

using K = FilterControlKind;

// No template of its own: two values on the left, the dial beside them, the buttons right.
constexpr std::array<FilterControl, 13> kLineDrawingControls{{
    {K::DefaultButton, 1, 178, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 178, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 178, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 178, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 170, 7, 1, 80, nullptr},
    {K::Label, -1, 8, 9, 44, 8, "線の長さ"},
    {K::Edit, 3203, 54, 7, 27, 13, nullptr},
    {K::Slider, 3202, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 36, 44, 8, "分割数"},
    {K::Edit, 3205, 54, 34, 27, 13, nullptr},
    {K::Slider, 3204, 7, 47, 75, 10, nullptr},
    {K::Label, -1, 92, 7, 50, 8, "基本角度"},
    {K::Label, 3206, 92, 17, 72, 66, nullptr},
}};

constexpr std::array kLineDrawingFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 400, 3203, 3202, 3},
    FilterField{FilterFieldKind::Integer, 2, 1, 180, 3205, 3204, 3},
    // Set by the dial only and never reduced: any int32.
    FilterField{FilterFieldKind::Hidden, 3, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max()},
};
// Tag, line length 30, 16 directions and base angle 0.
constexpr std::array<int32_t, 4> kLineDrawingDefaults{3201, 30, 16, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<256>::dialogTable() {
    static const FilterDialogTable sheet{{256, 235, 90, kLineDrawingControls},
                                         {kLineDrawingDefaults, kLineDrawingFields}};
    return sheet;
}

QRgb pureHue(int degrees) {
    // The remainder of a negative number is negative in C++, so a full turn is added: -30 becomes
    // 330, which is sector 5.
    const int h = ((degrees % 360) + 360) % 360;
    const int sector = h / 60;
    // Within a sector of 60 degrees one channel climbs or falls while the others stay at 255 and
    // 0. For 90 degrees the sector is 1 and fall is 127.5 rounded to 128, giving 128, 255, 0.
    const int rise = int(std::lround(255.0 * (h % 60) / 60.0));
    const int fall = int(std::lround(255.0 * (60 - h % 60) / 60.0));
    switch (sector) {
        case 0:
            return qRgb(255, rise, 0);
        case 1:
            return qRgb(fall, 255, 0);
        case 2:
            return qRgb(0, 255, rise);
        case 3:
            return qRgb(0, fall, 255);
        case 4:
            return qRgb(rise, 0, 255);
        default:
            return qRgb(255, 0, fall);
    }
}

// Layers matter here: wedges first, then the dots and the line over them, and the rim last.
QImage drawLineDial(int side, int32_t baseAngle, int32_t divisions) {
    QImage dial = padBuffer(side);
    QPainter p(&dial);
    const double c = side / 2;
    // The base angle reduced for drawing only: the same direction, without losing precision.
    const double base = double(baseAngle % 360);
    // Slightly more than half the side, because the wedges have straight outer edges. The middle
    // of a 10 degree edge lies at 0.51 * cos 5, about 0.508 of the side, so before rounding it
    // still reaches the rim.
    const double r = std::trunc(0.51 * side);
    p.setPen(Qt::NoPen);
    // Each wedge's hue depends on its number and its place on the base angle as well, so the
    // colours turn with the dial and red starts at the base angle.
    for (int i = 0; i < 36; ++i) {
        const QPointF a = dialPoint(c, r, base + 10.0 * i);
        const QPointF b = dialPoint(c, r, base + 10.0 * (i + 1));
        p.setBrush(QColor(pureHue(10 * i)));
        p.drawPolygon(QPolygon({QPoint(int(c), int(c)), QPoint(int(a.x()), int(a.y())),
                                QPoint(int(b.x()), int(b.y()))}));
    }
    // A line through the centre has two ends, hence two dots per direction: 16 directions give 32
    // dots, 11.25 degrees apart. The minimum of 1 keeps the step from dividing by zero.
    const int dots = 2 * std::max(1, divisions);
    const QColor text = platform::sysColor(platform::COLOR_WINDOWTEXT);
    for (int k = 0; k < dots; ++k) {
        const QPointF at = dialPoint(c, 0.47 * side, base + k * 360.0 / dots);
        p.fillRect(QRect(int(at.x()), int(at.y()), 2, 2), text);
    }
    const QPointF front = dialPoint(c, 0.45 * side, base);
    const QPointF back = dialPoint(c, 0.45 * side, base + 180.0);
    p.setPen(QPen(text, 1));
    p.drawLine(QPoint(int(back.x()), int(back.y())), QPoint(int(front.x()), int(front.y())));
    p.setPen(QPen(platform::sysColor(platform::COLOR_BTNSHADOW), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(0, 0, side - 1, side - 1));
    return dial;
}

// The dial's label stays in place but lets the mouse through, so that presses on it arrive at the
// dialog. Without the label both rectangles stay empty and no press is taken.
FilterByLineDlg::FilterByLineDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
    : WaitingPreviewDialog(command, record, parent) {
    if (QWidget* frame = dialogItem(*this, kDialFrameId)) {
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        dialFrame_ = frame->geometry();
        dial_ = padSquareIn(dialFrame_);
    }
    // A move without the button ends a drag released outside the dialog.
    setMouseTracking(true);
}

// Shifts the pointer's angle, which counts from the left, by a quarter turn so that up is 0. In a
// drag the shift cancels out, since it is in both offset_ and the later angle.
int32_t FilterByLineDlg::pointerTurn(QPoint at) const {
    return pointerWholeDegrees(padCentre(dialFrame_), at) - 90;
}

void FilterByLineDlg::paintEvent(QPaintEvent* event) {
    WaitingPreviewDialog::paintEvent(event);
    QPainter p(this);
    paintThroughEllipse(p, dial_, drawLineDial(dial_.width(), record()[3], record()[2]));
}

// Tests the whole frame, not just the round dial, so its corners can be used to turn too. With a
// base angle of 30 and the pointer at 100 the offset is -70; moving the pointer to 120 then gives
// 50.
void FilterByLineDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !dialFrame_.contains(at)) {
        WaitingPreviewDialog::mousePressEvent(event);
        return;
    }
    // The press only takes hold: the dial turns with the following moves.
    offset_ = static_cast<int32_t>(int64_t(record()[3]) - pointerTurn(at));
    dragging_ = true;
}

void FilterByLineDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The button went up outside the dialog: the angle of the last move stands, and this
        // pointer position is ignored.
        dragging_ = false;
        lastPreviewed()[0] = 0;
        refreshControls();
        previewIfChanged();
        return;
    }
    // Saturating, so turning on and on cannot wrap the field round.
    const int64_t turned = int64_t(offset_) + pointerTurn(event->position().toPoint());
    currentRecord()[3] = static_cast<int32_t>(std::clamp<int64_t>(
        turned, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // The base angle has no edit or slider, so repainting the dial is enough while it turns.
    update();
}

void FilterByLineDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    // A 0 in place of the tag makes the last previewed record differ from the current one. The
    // drag flag is already cleared, as the preview waits for the end of a drag.
    lastPreviewed()[0] = 0;
    update();
    previewIfChanged();
}
