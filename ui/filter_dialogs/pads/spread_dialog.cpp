/*
 * Defines a dialog with a rate on an edit and slider, a direction on a dial, and a preview grid of
 * turned tiles. Both values live in the record, the rate in field 1 and the direction in field 2,
 * and paintEvent redraws the grid and the dial from them. Press, move and release in the dial's
 * frame go through angleFromPointer, which stores the direction and asks for a repaint. The
 * release also refreshes the controls, which brings on the preview.
 */
#include "ui/filter_dialogs/pads/spread_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cmath>
#include <limits>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

namespace {

using K = FilterControlKind;

// No template of its own: the value on the left, the grid square and the dial below it, the
// buttons on the right as the other dialogs place them.
constexpr std::array<FilterControl, 11> kSpreadControls{{
    {K::DefaultButton, 1, 163, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 163, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 163, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 163, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 154, 7, 1, 100, nullptr},
    {K::Label, -1, 8, 9, 36, 8, "縮小率"},
    {K::Edit, 3560, 118, 7, 27, 13, nullptr},
    {K::Slider, 3561, 46, 8, 68, 10, nullptr},
    {K::Label, 3562, 7, 26, 72, 80, nullptr},
    {K::Label, -1, 86, 26, 30, 8, "方向"},
    {K::Label, 3563, 86, 38, 62, 62, nullptr},
}};

// The direction has no control and accepts the full int32 range, so drawing must cope with angles
// outside -90..269; drawTileGrid reduces them by 360.
constexpr std::array kSpreadFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 100, 3560, 3561, 3},
    FilterField{FilterFieldKind::Hidden, 2, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max()},
};
constexpr std::array<int32_t, 3> kSpreadDefaults{3560, 75, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<312>::dialogTable() {
    static const FilterDialogTable sheet{{312, 220, 112, kSpreadControls},
                                         {kSpreadDefaults, kSpreadFields}};
    return sheet;
}

// Draws square tiles centred in the buffer and turned about its middle. The tile edge is the rate
// in percent of side - 1: side 69 at rate 75 gives about 51.
QImage drawTileGrid(int side, int32_t rate, int32_t angle) {
    const int a = std::max(1, side);
    QImage grid(a, a, QImage::Format_RGB32);
    grid.fill(Qt::white);
    QPainter p(&grid);
    p.setPen(QPen(Qt::black, 1));
    const float o = float(a / 2);
    float tw = float(a - 1) * float(rate) * 0.01f;
    // An edge below 1 would multiply the number of lines, and 0 would divide by zero; side 69 at
    // rate 1 gives 0.68, raised to 1.
    if (std::trunc(tw) == 0.0f) tw = 1.0f;
    const float radians = float(angle % 360) * 3.1415927f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const auto line = [&](float x0, float y0, float x1, float y1) {
        const auto turn = [&](float x, float y) {
            return QPoint(int(o + (x - o) * c - (y - o) * s), int(o + (x - o) * s + (y - o) * c));
        };
        p.drawLine(turn(x0, y0), turn(x1, y1));
    };
    // Enough lines to cover the corners after turning. With an edge no longer than the side, the
    // outermost ones lie at least a full side from the middle, while a corner is about 0.71 sides
    // away. Side 69 and edge 51 give 2, so k runs 0..2.
    const int lines = int(3.0f * float(a) / tw * 0.5f);
    const float fa = float(a);
    for (int k = 0; k <= lines; ++k) {
        // Starting half a tile to both sides centres one tile on the middle: with middle 34 and
        // edge 51 the first pair is 8.5 and 59.5.
        const float before = o - tw / 2 - float(k) * tw, after = o + tw / 2 + float(k) * tw;
        line(before, -fa, before, 2 * fa);
        line(after, -fa, after, 2 * fa);
        line(-fa, before, 2 * fa, before);
        line(-fa, after, 2 * fa, after);
    }
    return grid;
}

FilterSpreadDlg::FilterSpreadDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    if (QWidget* frame = dialogItem(*this, kGridFrameId)) {
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        gridFrame_ = padSquareIn(frame->geometry());
        grid_ = gridFrame_.adjusted(2, 2, -2, -2);
    }
    if (QWidget* frame = dialogItem(*this, kDialFrameId)) {
        // Hidden so that the child widget does not paint over the dial drawn on the dialog; its
        // geometry is still used. dialFrame_ is the full rectangle for hit testing and the
        // pointer's centre, dial_ the square that is painted.
        frame->hide();
        dialFrame_ = frame->geometry();
        dial_ = padSquareIn(dialFrame_);
    }
}

void FilterSpreadDlg::paintEvent(QPaintEvent* event) {
    FilterTableDialog::paintEvent(event);
    const auto fields = currentRecord();
    // Opened after the base class has painted, as a widget takes one active painter at a time.
    QPainter p(this);
    drawPaneFrame(p, gridFrame_);
    p.drawImage(grid_.topLeft(), drawTileGrid(grid_.width(), fields[1], fields[2]));
    QImage dial = padBuffer(dial_.width());
    drawDialFace(dial);
    drawDialTicks(dial, 16);
    drawDialNeedle(dial, fields[2]);
    paintThroughEllipse(p, dial_, dial);
}

// Shifts the pointer angle, which is 0 at the left, by a quarter turn: left gives -90, above 0,
// right 90, below 180. A rounded 360 is the same direction as 0 and so becomes -90 too.
void FilterSpreadDlg::angleFromPointer(QPoint at) {
    const int32_t g = pointerWholeDegrees(padCentre(dialFrame_), at);
    // The dial reads -90..269: straight up is 0, clockwise.
    currentRecord()[2] = g == 360 ? -90 : g - 90;
    update();
}

void FilterSpreadDlg::mousePressEvent(QMouseEvent* event) {
    // The whole frame rectangle reacts, including the corners outside the disc.
    if (event->button() != Qt::LeftButton || !dialFrame_.contains(event->position().toPoint())) {
        FilterTableDialog::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    angleFromPointer(event->position().toPoint());
}

void FilterSpreadDlg::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) angleFromPointer(event->position().toPoint());
}

void FilterSpreadDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    angleFromPointer(event->position().toPoint());
    // Cleared after the final direction is stored and before refreshControls, because the preview
    // runs inside that call.
    lastPreviewed()[0] = 0;
    // The edit's change handler previews the new direction once.
    refreshControls();
}
