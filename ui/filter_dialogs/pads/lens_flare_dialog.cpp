/*
 * Keeps the whole state of the backlight dialog in one int32 record, whose slots 4 to 8 hold
 * floats as bit patterns. A press chooses a drag mode from where it lands, moves write percentages
 * into the record through applyPointer, and endDrag clears the mode and asks for a preview.
 * Painting reads the same record back, so the area needs no state of its own beyond its rectangle.
 * Hit testing and drawing turn percentages into pixels with the same truncation, which keeps the
 * grips on the drawn marks.
 */
#include "ui/filter_dialogs/pads/lens_flare_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/controls/system_colors.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

namespace {

using K = FilterControlKind;

// Slots of the record, after the tag, flare set, intensity and shape in 0 to 3. Each Y must
// directly follow its X, since the drawing and the hit test are given the X slot and read Y from
// the next one.
constexpr size_t kFlareSourceX = 4, kFlareSourceY = 5, kFlareEndX = 6, kFlareEndY = 7,
                 kFlareHalo = 8;
// A press this close (percent each way, or pixels off the rim) takes hold.
constexpr double kFlareGrip = 8.0;
// The largest halo, percent: the engine refuses more.
constexpr double kFlareHaloLimit = 10000.0;
// Drawing coordinates beyond this are off any screen; a huge halo is held here.
constexpr double kFlareDrawLimit = 1 << 20;

// No template of its own: the values left, the area beside them, the buttons right.
constexpr std::array<FilterControl, 11> kLensFlareControls{{
    {K::DefaultButton, 1, 189, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 189, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 188, 65, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 189, 99, 50, 13, kFilterResetText},
    {K::Separator, -1, 179, 7, 1, 106, nullptr},
    {K::Label, -1, 8, 9, 40, 8, "光の強さ"},
    {K::Edit, 3246, 54, 7, 27, 13, nullptr},
    {K::Slider, 3245, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 39, 20, 8, "形状"},
    {K::List, 3247, 30, 36, 51, 56, "円\n５角形\n６角形"},
    {K::Label, 3248, 92, 7, 79, 79, nullptr},
}};

// As integers, the bits of a float have no useful order or limits, so the float rows below accept
// the full int32 range.
constexpr int32_t kAnyInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kAnyIntMax = std::numeric_limits<int32_t>::max();
constexpr std::array kLensFlareFields{
    FilterField{FilterFieldKind::Hidden, 1, 0, 2},  // flare set: kept, no control
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3246, 3245, 3},
    FilterField{FilterFieldKind::List, 3, 0, 2, 3247},
    // The floats: the record check below holds them.
    FilterField{FilterFieldKind::Hidden, 4, kAnyInt, kAnyIntMax},
    FilterField{FilterFieldKind::Hidden, 5, kAnyInt, kAnyIntMax},
    FilterField{FilterFieldKind::Hidden, 6, kAnyInt, kAnyIntMax},
    FilterField{FilterFieldKind::Hidden, 7, kAnyInt, kAnyIntMax},
    FilterField{FilterFieldKind::Hidden, 8, kAnyInt, kAnyIntMax},
};
// Slot 0 is the tag. The floats put the source at 20, 20 and the end point at 80, 80 percent of
// the side, with a halo radius of 30 percent.
constexpr std::array<int32_t, 9> kLensFlareDefaults{3244,
                                                    1,
                                                    100,
                                                    0,
                                                    std::bit_cast<int32_t>(20.0f),
                                                    std::bit_cast<int32_t>(20.0f),
                                                    std::bit_cast<int32_t>(80.0f),
                                                    std::bit_cast<int32_t>(80.0f),
                                                    std::bit_cast<int32_t>(30.0f)};

// Points 0..100, the halo 0..10000 percent (the engine refuses more), all finite.
bool lensFlareFloatsInRange(std::span<const int32_t> fields) {
    // A record that stops before the halo's slot is refused here, before the loop could read past
    // its end.
    if (fields.size() <= kFlareHalo) return false;
    for (size_t i = kFlareSourceX; i <= kFlareHalo; ++i) {
        const float v = std::bit_cast<float>(fields[i]);
        const float limit = i == kFlareHalo ? float(kFlareHaloLimit) : 100.0f;
        // The finite test is needed for NaN, which compares false with both limits and would
        // otherwise pass.
        if (!std::isfinite(v) || v < 0.0f || v > limit) return false;
    }
    return true;
}

// Truncates toward zero and clamps while still a double, because converting a double that does not
// fit into an int is undefined. NaN has to be caught first, as the clamp would let it through.
int flareSaturated(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -kFlareDrawLimit, kFlareDrawLimit));
}

float flareFloat(std::span<const int32_t> record, size_t index) {
    return std::bit_cast<float>(record[index]);
}

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<263>::dialogTable() {
    // The float check goes in with the fields because their own rows let any bits pass. The table
    // is built once, on the first call, and the returned reference stays valid until the program
    // ends.
    static const FilterDialogTable sheet{
        {263, 246, 121, kLensFlareControls},
        {kLensFlareDefaults, kLensFlareFields, nullptr, &lensFlareFloatsInRange}};
    return sheet;
}

// Paints from the record alone, in the image's own coordinates. With the default floats and a side
// of 120, the source lands at 24, 24, the end point at 96, 96, and the halo has a radius of 36
// pixels.
QImage drawLensFlareArea(int side, std::span<const int32_t> record) {
    QImage area = padBuffer(side);
    area.fill(platform::sysColor(platform::COLOR_WINDOW));
    QPainter p(&area);
    p.setPen(QPen(platform::sysColor(platform::COLOR_WINDOWTEXT), 1));
    p.setBrush(Qt::NoBrush);
    const auto at = [&](size_t xi) {
        return QPoint(flareSaturated(side * double(flareFloat(record, xi)) * 0.01),
                      flareSaturated(side * double(flareFloat(record, xi + 1)) * 0.01));
    };
    const QPoint source = at(kFlareSourceX), end = at(kFlareEndX);
    const int halo = flareSaturated(side * double(flareFloat(record, kFlareHalo)) * 0.01);
    // Both ends of an integer line are drawn, so each arm runs from 4 pixels before the centre to
    // 5 after it.
    const auto cross = [&](QPoint c) {
        p.drawLine(c.x() - 4, c.y(), c.x() + 5, c.y());
        p.drawLine(c.x(), c.y() - 4, c.x(), c.y() + 5);
    };
    p.drawEllipse(source, halo, halo);
    cross(source);
    p.drawPoint(end);
    cross(end);
    p.drawLine(source, end);
    // The top and left edges come last so that the halo, the crosses and the connecting line
    // cannot paint over them.
    p.setPen(QPen(platform::sysColor(platform::COLOR_BTNSHADOW), 1));
    p.drawLine(0, 0, side - 1, 0);
    p.drawLine(0, 0, 0, side - 1);
    return area;
}

// The label from the control table only marks the place. It is hidden so that presses there reach
// the dialog, and its geometry is kept: areaFrame_ decides which presses count, area_ is the
// square that is drawn. If the label is missing both stay empty, and painting and pressing then
// skip the area.
FilterLensFlareDlg::FilterLensFlareDlg(CFilterDialog& command, std::span<int32_t> record,
                                       QWidget* parent)
    : WaitingPreviewDialog(command, record, parent) {
    if (QWidget* frame = dialogItem(*this, kAreaId)) {
        frame->hide();
        areaFrame_ = frame->geometry();
        area_ = padSquareIn(areaFrame_);
    }
    // A move without the button ends a drag released outside the dialog.
    setMouseTracking(true);
}

float FilterLensFlareDlg::field(size_t index) const {
    return flareFloat(record(), index);
}

// Stores the bits of the float, not a rounded number; a plain assignment would convert 20.5 to the
// integer 20 and field() would read that back as a tiny float.
void FilterLensFlareDlg::setField(size_t index, float value) {
    currentRecord()[index] = std::bit_cast<int32_t>(value);
}

// Uses the same truncation as drawLensFlareArea and adds the area's corner, so the result is the
// pixel where the mark was drawn.
QPoint FilterLensFlareDlg::pointOf(float xPercent, float yPercent) const {
    const int side = area_.width();
    return {area_.left() + flareSaturated(side * double(xPercent) * 0.01),
            area_.top() + flareSaturated(side * double(yPercent) * 0.01)};
}

void FilterLensFlareDlg::paintEvent(QPaintEvent* event) {
    WaitingPreviewDialog::paintEvent(event);
    if (area_.isEmpty()) return;
    QPainter p(this);
    p.drawImage(area_.topLeft(), drawLensFlareArea(area_.width(), record()));
}

// Takes any left press inside the frame, including a margin outside the square, where the
// percentages may fall below 0 or above 100. A press that grips nothing still starts a drag, but
// with mode None, so its moves leave the record alone and its end asks for no preview.
void FilterLensFlareDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !areaFrame_.contains(at) || area_.isEmpty()) {
        WaitingPreviewDialog::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    const double side = area_.width();
    const double px = (at.x() - area_.left()) / side * 100.0;
    const double py = (at.y() - area_.top()) / side * 100.0;
    // The grip is a square box, tested on each axis by itself: with the source at 20, 20 a press
    // at 28, 12 percent still takes it.
    const auto near = [&](size_t xi) {
        return std::fabs(px - field(xi)) <= kFlareGrip &&
               std::fabs(py - field(xi + 1)) <= kFlareGrip;
    };
    // Later matches win: the end point over the source, the halo's rim over both.
    mode_ = DragMode::None;
    if (near(kFlareSourceX)) mode_ = DragMode::Source;
    if (near(kFlareEndX)) mode_ = DragMode::End;
    const QPoint source = pointOf(field(kFlareSourceX), field(kFlareSourceY));
    const double fromSource = std::hypot(double(at.x() - source.x()), double(at.y() - source.y()));
    const double halo = std::trunc(side * double(field(kFlareHalo)) * 0.01);
    // Distance to the rim is measured in pixels, inside or outside it. With a radius of 36,
    // presses 29 to 43 pixels from the source take the halo; with a radius under 8, so does a
    // press on the source itself.
    if (std::fabs(fromSource - halo) < kFlareGrip) mode_ = DragMode::Halo;
    update(area_);
}

// Writes the pointer's own position, not its movement since the press, so a gripped point jumps to
// the pointer. Points are clamped to 0..100, which keeps them within what lensFlareFloatsInRange
// accepts.
void FilterLensFlareDlg::applyPointer(QPoint at) {
    // At least 1, so that an empty area cannot cause a division by zero.
    const double side = std::max(1, area_.width());
    const auto percent = [&](int offset) {
        return static_cast<float>(std::clamp(offset / side * 100.0, 0.0, 100.0));
    };
    switch (mode_) {
        case DragMode::Source:
            setField(kFlareSourceX, percent(at.x() - area_.left()));
            setField(kFlareSourceY, percent(at.y() - area_.top()));
            break;
        case DragMode::End:
            setField(kFlareEndX, percent(at.x() - area_.left()));
            setField(kFlareEndY, percent(at.y() - area_.top()));
            break;
        case DragMode::Halo: {
            // The halo may grow far beyond the area, up to the most the engine takes (and a
            // stored block may hold), so a long drag never leaves a record that runs nothing.
            const QPoint source = pointOf(field(kFlareSourceX), field(kFlareSourceY));
            const double d = std::hypot(double(at.x() - source.x()), double(at.y() - source.y()));
            // The distance from the source becomes the radius as a percentage of the side: 60
            // pixels on a side of 120 give 50.
            setField(kFlareHalo, static_cast<float>(std::min(d / side * 100.0, kFlareHaloLimit)));
            break;
        }
        case DragMode::None:
            return;
    }
    update(area_);
}

// Shared end of a drag for a normal release and a lost one. The drag state is cleared first, since
// the preview waits while a drag is running.
void FilterLensFlareDlg::endDrag(bool changed) {
    dragging_ = false;
    mode_ = DragMode::None;
    if (changed) {
        // Slot 0 of the current record is the tag, 3244 in the defaults, so a 0 here makes the
        // last previewed record differ from it before previewIfChanged runs.
        lastPreviewed()[0] = 0;
        refreshControls();
        previewIfChanged();
    }
    update(area_);
}

void FilterLensFlareDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // Released elsewhere: the drag ends without this pointer.
        endDrag(mode_ != DragMode::None);
        return;
    }
    applyPointer(event->position().toPoint());
    refreshControls();
}

void FilterLensFlareDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    // Takes the final position even if no move came before, so a plain click also shifts what it
    // gripped.
    applyPointer(event->position().toPoint());
    // The mode is compared before the call, because endDrag resets it.
    endDrag(mode_ != DragMode::None);
}
