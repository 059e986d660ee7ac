/*
 * Edits a crack record: a degree, a transparency flag and a list of start points placed on a
 * square pane. The two plain values live in the integer record and are copied into the crack
 * record before a preview, while the points are changed there directly. Hovering selects a point
 * through hot_, a left press starts dragging it, and the release moves it or, outside the pane,
 * deletes it. Adding, resetting and dropping all end in previewIfChanged.
 */
#include "ui/filter_dialogs/pads/crack_dialog.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>

#include "filters/common/runtime_random.h"
#include "platform/controls/system_colors.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

namespace {

using K = FilterControlKind;

// No template of its own: the values left, the pane beside them, the buttons right.
constexpr std::array<FilterControl, 12> kCrackControls{{
    {K::DefaultButton, 1, 189, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 189, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 188, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 189, 66, 50, 13, kFilterResetText},
    {K::Separator, -1, 179, 7, 1, 79, nullptr},
    {K::Label, -1, 8, 9, 40, 8, "割れ具合"},
    {K::Edit, 3860, 54, 7, 27, 13, nullptr},
    {K::Slider, 3861, 7, 20, 75, 10, nullptr},
    {K::Check, 3862, 8, 38, 70, 10, "透明にする"},
    {K::Label, -1, 8, 58, 40, 8, "始点"},
    {K::Button, 3864, 54, 54, 16, 16, nullptr},
    {K::Label, 3863, 92, 7, 79, 79, nullptr},
}};

constexpr std::array kCrackFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 100, 3860, 3861, 3},
    FilterField{FilterFieldKind::Check, 2, 0, 1, 3862},
};
// Slot 1 is the degree and slot 2 the transparency flag; the points are not part of this record
// and are reset separately.
constexpr std::array<int32_t, 3> kCrackDefaults{3860, 50, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<364>::dialogTable() {
    static const FilterDialogTable sheet{{364, 246, 93, kCrackControls},
                                         {kCrackDefaults, kCrackFields}};
    return sheet;
}

// Draws a plus whose arms reach 4 * a from the centre and are 2 * a wide: a = 1 spans 8 pixels, a
// = 2 spans 16. The painter's pen and brush are restored afterwards.
void drawCrackMarker(QPainter& painter, QPoint c, int a) {
    const int d = 4 * a, x = c.x(), y = c.y();
    const QPolygon plus({{x - a, y - d},
                         {x + a, y - d},
                         {x + a, y - a},
                         {x + d, y - a},
                         {x + d, y + a},
                         {x + a, y + a},
                         {x + a, y + d},
                         {x - a, y + d},
                         {x - a, y + a},
                         {x - d, y + a},
                         {x - d, y - a},
                         {x - a, y - a}});
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(plus);
    painter.restore();
}

QImage crackAddButtonImage() {
    QImage image(21, 21, QImage::Format_RGB32);
    image.fill(platform::sysColor(platform::COLOR_BTNFACE));
    QPainter p(&image);
    // With centre 10 and a = 2 the outline runs from 2 to 18, inside the 21-pixel image.
    drawCrackMarker(p, {10, 10}, 2);
    return image;
}

// Static, so the comparison carries over from one opening of the dialog to the next. It starts
// with the same single point that an empty record receives.
std::vector<FilterCrackDlg::Point>& FilterCrackDlg::lastPreviewedPoints() {
    static std::vector<Point> last{{50, 50}};
    return last;
}

// The crack record is held by reference and edited in place, so it must outlive the dialog.
FilterCrackDlg::FilterCrackDlg(CFilterDialog& command, std::span<int32_t> fields,
                               CrackRecord& crack, QWidget* parent)
    : FilterTableDialog(command, fields, parent), crack_(crack) {
    if (QWidget* frame = dialogItem(*this, kPaneId)) {
        // Lets mouse events on the label pass through to the dialog, which does the hit tests.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        paneFrame_ = padSquareIn(frame->geometry());
        // Two pixels on each side are left for the frame; points are measured against this inner
        // square.
        pane_ = paneFrame_.adjusted(2, 2, -2, -2);
    }
    if (auto* add = qobject_cast<QAbstractButton*>(dialogItem(*this, kAddId))) {
        add->setIcon(QIcon(QPixmap::fromImage(crackAddButtonImage())));
        add->setIconSize(QSize(21, 21));
        add->setAccessibleName("始点を追加");
        connect(add, &QAbstractButton::clicked, this, [this] { addPoint(); });
    }
    if (auto* reset = qobject_cast<QAbstractButton*>(dialogItem(*this, kResetId))) {
        // In place of the base's reset: the points go back as well, before the one preview.
        disconnect(reset, &QAbstractButton::clicked, this, nullptr);
        connect(reset, &QAbstractButton::clicked, this, [this] { onResetPoints(); });
    }
    // The list is kept non-empty: a deletion of the last point also puts the centre back.
    if (crack_.points.empty()) crack_.points = {{50, 50}};
    // Hover marks the point under the mouse.
    setMouseTracking(true);
    enableAdd();
}

// Maps percentages to pixels. The span is the width less one, so 100 falls on the last pixel: for
// a width of 121 the span is 120 and 50 lies 60 pixels in. The lower bound of 1 protects the
// division in pointAt, which must use the same span.
QPoint FilterCrackDlg::markerCentre(const Point& point) const {
    const int64_t span = std::max(1, pane_.width() - 1);
    return {pane_.left() + static_cast<int>(span * point.x / 100),
            pane_.top() + static_cast<int>(span * point.y / 100)};
}

FilterCrackDlg::Point FilterCrackDlg::pointAt(QPoint at) const {
    // Unclamped: outside 0..100 means the point was dragged out of the pane.
    const int64_t span = std::max(1, pane_.width() - 1);
    // Division truncates toward zero, which leaves a little tolerance at the edges. With a span of
    // 120, one pixel left of the pane gives -100 / 120 = 0, still inside, while two pixels give
    // -1.
    return {static_cast<int32_t>(int64_t(at.x() - pane_.left()) * 100 / span),
            static_cast<int32_t>(int64_t(at.y() - pane_.top()) * 100 / span)};
}

void FilterCrackDlg::enableAdd() {
    if (QWidget* add = dialogItem(*this, kAddId))
        add->setEnabled(crack_.points.size() < size_t(kMaxPoints));
}

void FilterCrackDlg::previewIfChanged() {
    // The crack record must hold the current values before the base class runs the preview.
    crack_.degree = record()[1];
    crack_.transparent = record()[2];
    std::vector<Point>& last = lastPreviewedPoints();
    const bool pointsDiffer = last != crack_.points;
    last = crack_.points;
    // The base compares the integer record, which knows nothing of the points. Zeroing slot 0,
    // normally 3860, makes it see a change when only the points differ.
    if (pointsDiffer) lastPreviewed()[0] = 0;
    FilterTableDialog::previewIfChanged();
    update(paneFrame_);
}

void FilterCrackDlg::addPoint() {
    // Checked here as well as by disabling the button, so the limit does not depend on the
    // button's state.
    if (crack_.points.size() >= size_t(kMaxPoints)) return;
    Point p;
    // A remainder by 101 allows both ends, 0 and 100.
    p.y = runtimeRandom() % 101;
    p.x = runtimeRandom() % 101;
    // A place already taken draws again until the point is new.
    while (std::ranges::find(crack_.points, p) != crack_.points.end()) {
        p.x = runtimeRandom() % 101;
        p.y = runtimeRandom() % 101;
    }
    crack_.points.push_back(p);
    enableAdd();
    previewIfChanged();
}

void FilterCrackDlg::onResetPoints() {
    std::ranges::copy(dialogTable().record.defaults, currentRecord().begin());
    crack_.points = {{50, 50}};
    // The old index may lie past the end of the one-point list.
    hot_ = -1;
    // Forces a preview even when the values and points were already the defaults.
    lastPreviewed()[0] = 0;
    refreshControls();
    enableAdd();
    previewIfChanged();
}

void FilterCrackDlg::paintEvent(QPaintEvent* event) {
    FilterTableDialog::paintEvent(event);
    if (pane_.isEmpty()) return;
    QImage pane(pane_.size(), QImage::Format_RGB32);
    pane.fill(Qt::white);
    {
        QPainter p(&pane);
        for (size_t i = 0; i < crack_.points.size(); ++i)
            drawCrackMarker(p, markerCentre(crack_.points[i]) - pane_.topLeft(),
                            int(i) == hot_ ? 2 : 1);
    }
    QPainter painter(this);
    drawPaneFrame(painter, paneFrame_);
    painter.drawImage(pane_.topLeft(), pane);
}

void FilterCrackDlg::mousePressEvent(QMouseEvent* event) {
    // The pointer has always passed over the place it presses: the hover's choice stands.
    if (event->button() == Qt::LeftButton && !dragging_) markHot(event->position().toPoint());
    // Without a point under the pointer there is nothing to drag, and the base class gets the
    // event.
    if (event->button() != Qt::LeftButton || hot_ < 0) {
        FilterTableDialog::mousePressEvent(event);
        return;
    }
    dragging_ = true;
}

void FilterCrackDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (dragging_) {
        if (!(event->buttons() & Qt::LeftButton)) {
            // Released elsewhere: the drag ends where the mouse is now.
            dropAt(at);
            return;
        }
        // The raw position is stored while dragging, so it may lie outside 0..100 until dropAt
        // settles it. The pane is repainted but no preview is started. The index stays valid
        // because markHot is not called during a drag.
        crack_.points[size_t(hot_)] = pointAt(at);
        update(paneFrame_);
        return;
    }
    markHot(at);
}

void FilterCrackDlg::markHot(QPoint at) {
    // The last point within 4 pixels each way.
    int hot = -1;
    for (size_t i = 0; i < crack_.points.size(); ++i) {
        const QPoint c = markerCentre(crack_.points[i]);
        // There is no early exit, so where markers overlap the highest index wins.
        if (std::abs(c.x() - at.x()) <= 4 && std::abs(c.y() - at.y()) <= 4) hot = int(i);
    }
    if (hot != hot_) {
        hot_ = hot;
        update(paneFrame_);
    }
}

void FilterCrackDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) return;
    dropAt(event->position().toPoint());
}

// Ends a drag. A point outside 0..100 in either direction is deleted: with a span of 120, a drop
// 12 pixels left of the pane gives x = -10. Otherwise the final position replaces the one from the
// last move.
void FilterCrackDlg::dropAt(QPoint at) {
    dragging_ = false;
    if (hot_ < 0 || size_t(hot_) >= crack_.points.size()) return;
    const Point p = pointAt(at);
    if (p.x < 0 || p.x > 100 || p.y < 0 || p.y > 100) {
        crack_.points.erase(crack_.points.begin() + hot_);
        // After the erase this index would name the following point, or none.
        hot_ = -1;
        if (crack_.points.empty()) crack_.points.push_back({50, 50});
        // A deletion may bring the list back under its limit, so the add button is updated.
        enableAdd();
    } else {
        crack_.points[size_t(hot_)] = p;
    }
    // Both outcomes lead here, so a whole drag asks for one preview, at its end.
    previewIfChanged();
}
