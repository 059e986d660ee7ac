/*
 * Shows a window of columns by visible rows onto a sample list and turns mouse events into
 * choosing, reordering and pop-ups. The top row, selection and drag marks live in the model;
 * painting and hit testing both add the top row times the columns to a visible cell to get a
 * sample index. A press begins a drag, moves mark the drop target, and the release decides between
 * a click and a move. After the number of samples changes, updateScroll must run, since setTopRow
 * checks against the row count it stores.
 */
#include "ui/panel/colour/pages/sample_grid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/controls/system_colors.h"
#include "ui/panel/colour/frames/popup_color_dlg.h"

namespace {

using platform::sysColor;

}  // namespace

SampleGrid::SampleGrid(int columns, int visibleRows, QWidget* parent)
    : QWidget(parent), columns_(columns), visibleRows_(visibleRows) {
    // Without tracking, Qt sends moves only while a button is down, and the hover timer is started
    // by moves.
    setMouseTracking(true);
    hoverTimer_.setInterval(kHoverMs);
    autoScrollTimer_.setInterval(kAutoScrollMs);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] { hoverElapsed(); });
    connect(&autoScrollTimer_, &QTimer::timeout, this, [this] { autoScroll(); });
}

SampleGrid::~SampleGrid() = default;

QSize SampleGrid::cellSize() const {
    return visibleRows_ == 8 ? QSize(13, 12) : QSize(34, 34);
}

// One pixel more than the cell each way; paintEvent draws the separator lines in that gap.
QSize SampleGrid::pitch() const {
    return visibleRows_ == 8 ? QSize(14, 13) : QSize(35, 35);
}

void SampleGrid::setModel(SampleListModel* model) {
    model_ = model;
    updateScroll();
    update();
}

void SampleGrid::updateScroll() {
    const int32_t count = model_ ? model_->count() : 0;
    // Rounded up, so a part-filled row counts: 16 samples in 15 columns give (16 + 14) / 15 = 2
    // rows.
    rows_ = (count + columns_ - 1) / columns_;
    // A stored top row comes from a file: one the rows cannot reach starts the grid at the top.
    if (model_ && (model_->topRow < 0 || model_->topRow >= std::max(rows_, 1))) model_->topRow = 0;
    if (!scrollBar_) return;
    if (rows_ >= visibleRows_) {
        scrollBar_->setEnabled(true);
        // With 10 rows and 8 visible the range is 0 to 3; at 3 the last visible row is blank.
        scrollBar_->setRange(0, rows_ - visibleRows_ + 1);
        scrollBar_->setValue(model_ ? model_->topRow : 0);
    } else {
        scrollBar_->setEnabled(false);
    }
}

// True also when the row is already at the top; false means the row was refused or there is no
// model.
bool SampleGrid::setTopRow(int32_t row) {
    if (!model_ || row < 0 || row >= rows_) return false;
    if (model_->topRow != row) {
        model_->topRow = row;
        update();
    }
    return true;
}

// Does not call onChosen: the mouse release does that, so a selection made by code is not
// reported.
bool SampleGrid::select(int32_t index) {
    if (!model_ || index >= model_->count() || index == model_->selected()) return false;
    model_->setSelected(index);
    update();
    return true;
}

bool SampleGrid::setDropTarget(int32_t index) {
    if (!model_ || model_->dropTarget == index) return false;
    model_->dropTarget = index;
    update();
    return true;
}

bool SampleGrid::deleteAt(int32_t index) {
    if (!model_ || !model_->removeAt(index)) return false;
    // The removal may have emptied the last row, and updateScroll then brings an unreachable top
    // row back to 0.
    updateScroll();
    update();
    return true;
}

int32_t SampleGrid::cellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return -1;
    const QSize size = cellSize();
    const QSize step = pitch();
    // Division truncates towards zero, so without this test x = 0 would give (0 - 3) / 14 = 0 and
    // hit column 0 from the border.
    if (x < 3 || y < 3) return -1;
    const int column = (x - 3) / step.width();
    const int row = (y - 3) / step.height();
    if (column >= columns_ || row >= visibleRows_) return -1;
    // The remainder is the place within one pitch: with small cells x = 16 gives 13 % 14 = 13,
    // which is the separator and no cell.
    if ((x - 3) % step.width() >= size.width() || (y - 3) % step.height() >= size.height())
        return -1;
    return row * columns_ + column;
}

bool SampleGrid::cellRect(int32_t cell, QRect& out) const {
    if (cell < 0 || cell >= columns_ * visibleRows_) {
        out = QRect();
        return false;
    }
    const QSize step = pitch();
    // The reverse of cellAt: in 15 small columns cell 17 is column 2, row 1, so its corner is at 3
    // + 2 * 14 = 31 and 3 + 13 = 16.
    out = QRect(QPoint(3 + (cell % columns_) * step.width(), 3 + (cell / columns_) * step.height()),
                cellSize());
    return true;
}

int32_t SampleGrid::hitTest(int x, int y) const {
    const int32_t cell = cellAt(x, y);
    if (cell < 0 || !model_) return -1;
    const int32_t index = cell + model_->topRow * columns_;
    return index < model_->count() ? index : -1;
}

void SampleGrid::drawCell(QPainter& painter, int32_t cell) const {
    QRect box;
    if (!cellRect(cell, box)) return;
    const int32_t index = cell + (model_ ? model_->topRow * columns_ : 0);
    if (!model_ || index < 0 || index >= model_->count()) {
        painter.fillRect(box, Qt::white);
        return;
    }
    model_->drawSample(painter, index, box);
    auto frame = [&painter](QRect r, const QColor& colour) {
        // QRect's right and bottom are the last pixels inside the rectangle, so the four lines
        // stay within it.
        painter.fillRect(r.x(), r.y(), r.width(), 1, colour);
        painter.fillRect(r.x(), r.bottom(), r.width(), 1, colour);
        painter.fillRect(r.x(), r.y(), 1, r.height(), colour);
        painter.fillRect(r.right(), r.y(), 1, r.height(), colour);
    };
    if (index == model_->dropTarget || index == model_->dragSource) {
        frame(box, Qt::white);
        frame(box.adjusted(1, 1, -1, -1), Qt::black);
    }
    // Drawn after the drag frame, so on a sample that is both, the selection's frame covers it.
    if (index == model_->selected()) {
        frame(box, Qt::white);
        frame(box.adjusted(1, 1, -1, -1), Qt::white);
        frame(box.adjusted(2, 2, -2, -2), Qt::black);
    }
}

void SampleGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The cells come first; the border and separators are painted over them.
    for (int32_t cell = 0; cell < columns_ * visibleRows_; ++cell) drawCell(painter, cell);
    using namespace platform;
    const QColor shadow = sysColor(COLOR_BTNSHADOW);
    const QColor dark = sysColor(COLOR_3DDKSHADOW);
    painter.fillRect(0, 0, w, 2, shadow);
    painter.fillRect(2, 2, w - 2, 1, dark);
    painter.fillRect(0, 2, 1, h - 2, shadow);
    painter.fillRect(1, 2, 1, h - 3, shadow);
    painter.fillRect(2, 3, 1, h - 5, dark);
    painter.fillRect(2, h - 3, w - 2, 1, sysColor(COLOR_3DLIGHT));
    painter.fillRect(1, h - 2, w - 1, 1, sysColor(COLOR_BTNHIGHLIGHT));
    painter.fillRect(0, h - 1, w, 1, sysColor(COLOR_BTNHIGHLIGHT));
    const QSize step = pitch();
    const QSize size = cellSize();
    for (int k = 0; k < visibleRows_; ++k)
        painter.fillRect(3, 3 + size.height() + k * step.height(), w - 4, 1, dark);
    for (int k = 0; k < columns_; ++k)
        painter.fillRect(3 + size.width() + k * step.width(), 3, 1, h - 6, dark);
}

void SampleGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !model_) return;
    // Stopped here, and not restarted by moves during a drag, so that no pop-up opens while
    // dragging.
    hoverTimer_.stop();
    showPopup(false);
    const QPoint p = event->position().toPoint();
    model_->dragSource = hitTest(p.x(), p.y());
    // Cleared directly so that setDropTarget sees a change and repaints when a sample was pressed.
    model_->dropTarget = -1;
    setDropTarget(model_->dragSource);
    capturing_ = true;
    autoScrollTimer_.start();
}

void SampleGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (capturing_) {
        // A press that hit no sample drags nothing, so it marks no target. The position is still
        // kept, because autoScroll works from it while the pointer rests outside.
        if (model_ && model_->dragSource != -1) setDropTarget(hitTest(p.x(), p.y()));
        lastPos_ = p;
        return;
    }
    if (popup_) {
        showPopup(false);
    }
    // A move event at an unchanged position must not start the wait afresh.
    if (hoverTimer_.isActive() && p == lastPos_) return;
    lastPos_ = p;
    hoverTimer_.start();
}

void SampleGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (onMenu) onMenu(mapToGlobal(p));
        return;
    }
    if (event->button() != Qt::LeftButton || !capturing_ || !model_) return;
    capturing_ = false;
    autoScrollTimer_.stop();
    const int32_t b = hitTest(p.x(), p.y());
    const int32_t source = model_->dragSource;
    bool notify = false;
    // A release off the samples cancels the drag, one on the pressed sample is a click, and one on
    // another sample moves the pressed one there.
    if (b == -1) {
        setDropTarget(-1);
    } else if (b == source) {
        setDropTarget(-1);
        if (b != model_->selected()) notify = select(b);
    } else if (source == -1) {
        setDropTarget(-1);
    } else {
        // The moved sample ends at index b in either direction, so selecting b selects it. The
        // notice does not depend on select's answer, since b may already be the selected number.
        model_->move(source, b);
        setDropTarget(-1);
        select(b);
        notify = true;
    }
    model_->dragSource = -1;
    model_->dropTarget = -1;
    update();
    // Called last, so the callback finds the drag marks cleared and the new order in place.
    if (notify && onChosen) onChosen();
}

void SampleGrid::autoScroll() {
    if (!model_) return;
    const QPoint p = lastPos_;
    const bool outside = p.y() < 0 || p.y() >= height();
    // Scrolls only while the pointer is straight above or below the grid, not past its sides.
    if (!outside || p.x() < 0 || p.x() >= width()) return;
    const int32_t row = p.y() < 0 ? model_->topRow - 1 : model_->topRow + 1;
    // The same upper limit as the scroll bar's range; setTopRow itself refuses a negative row.
    if (row <= rows_ - visibleRows_ + 1) setTopRow(row);
    updateScroll();
}

void SampleGrid::hoverElapsed() {
    // Every move restarts the timer from the new place and leaving the grid stops it, so the
    // pointer still rests where it was remembered.
    hoverTimer_.stop();
    showPopup(true);
}

void SampleGrid::leaveEvent(QEvent*) {
    hoverTimer_.stop();
    showPopup(false);
}

void SampleGrid::showPopup(bool show) {
    if (!show) {
        popup_.reset();
        return;
    }
    if (popup_ || !model_) return;
    const int32_t index = hitTest(lastPos_.x(), lastPos_.y());
    if (index < 0) return;
    auto popup = std::make_unique<CPopupColorDlg>(this);
    model_->showInPopup(*popup, index, mapToGlobal(lastPos_));
    popup_ = std::move(popup);
}
