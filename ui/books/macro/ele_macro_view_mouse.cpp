// The list's drawing, hit test, check boxes and drags.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>

#include "app/text/cp932_convert.h"
#include "ui/books/book_page.h"
#include "ui/books/macro/ele_macro_view.h"

namespace {

// The boxes are 14 pixels high and drawn at y + 4 and y + 20, so they cover 4 to 17 and 20 to 33
// of a row; 19 falls in the gap between them. Change this limit together with the offsets in
// paintRow.
constexpr int kMacroBoxUpperLimit = 19;  // y within the row below it: the active box
constexpr int kMacroDropBarWidth = 280;
constexpr int kMacroDropBarHeight = 3;
const QColor kMacroSeparator(192, 192, 192);
const QColor kMacroStepRow(230, 230, 230);

// Grey top and left edges with white bottom and right ones make the box look sunken. The painter
// comes back with a white pen, or a black one 2 wide after a tick, so a caller must set its own
// pen before drawing more.
void macroDrawBox(QPainter& painter, int x, int y, bool ticked) {
    const QRect box(x, y, 14, 14);
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    if (!ticked) return;
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(x + 3, y + 7, x + 6, y + 10);
    painter.drawLine(x + 6, y + 10, x + 11, y + 3);
}

// A name that does not convert from CP932 is passed on with its bytes as they are, so the row
// still shows something instead of staying blank.
QString macroRowText(const std::string& cp932) {
    return QString::fromStdString(utf8FromCp932Text(cp932).value_or(cp932));
}

}  // namespace

// A row is a pair of indexes: a negative recorder means no row at all, and a negative step means
// the recorder's own row. The text of a current recorder row is left out here, while a step's name
// is drawn in both states.
void CEleMacroView::paintRow(QPainter& painter, int32_t number, int y) {
    const MacroBookList::Row row = list_.rowAt(number);
    if (row.recorder < 0) return;
    const CMacro& recorder = *list_.recorders[size_t(row.recorder)];
    const bool current = row == list_.current;
    // One pixel less than the row's height, which leaves the last line free for the separator
    // drawn further down.
    const QRect area(0, y, width(), kRowHeight - 1);
    const QColor face = current ? palette().color(QPalette::Button)
                                : (row.step < 0 ? QColor(Qt::white) : kMacroStepRow);
    painter.fillRect(area, face);
    if (current) {
        painter.setPen(Qt::white);
        painter.drawLine(area.topLeft(), area.topRight());
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    }
    painter.fillRect(0, y, 22, kRowHeight - 1, palette().color(QPalette::Button));
    painter.setPen(QColor(128, 128, 128));
    // drawRect covers one pixel more than the width and height it is given, so 21 and kRowHeight -
    // 2 outline exactly the 22 by kRowHeight - 1 area filled above.
    painter.drawRect(0, y, 21, kRowHeight - 2);
    painter.setPen(kMacroSeparator);
    painter.drawLine(0, y + kRowHeight - 1, width(), y + kRowHeight - 1);
    painter.setPen(Qt::black);
    if (row.step < 0) {
        macroDrawBox(painter, 4, y + 4, MacroBookList::anyActive(recorder));
        macroDrawBox(painter, 4, y + 20, MacroBookList::anyShowsDialog(recorder));
        painter.setPen(Qt::black);  // the boxes leave their own pen
        if (!current)
            painter.drawText(27, y + 5 + painter.fontMetrics().ascent(),
                             macroRowText(recorder.name));
        return;
    }
    const CMacroCmd& step = *recorder.steps[size_t(row.step)];
    macroDrawBox(painter, 4, y + 4, step.active());
    // A step without a command, or whose command has no dialog, gets no lower box.
    if (step.command() && step.command()->hasDialog())
        macroDrawBox(painter, 4, y + 20, step.showDialog());
    // The step's bitmap: a filled square while current, an outline otherwise.
    painter.setPen(Qt::black);
    // Both branches cover the same 16 by 16 pixels, because the outline's pen adds one to the 15.
    if (current)
        painter.fillRect(23, y + 2, 16, 16, QColor(0, 0, 128));
    else
        painter.drawRect(23, y + 2, 15, 15);
    std::string name;
    // The name is read as UTF-8 here, unlike a recorder's name, which is stored as CP932 and goes
    // through macroRowText.
    step.getName(name);
    const QString text = QString::fromStdString(name);
    painter.setPen(Qt::black);
    painter.drawText(46, y + 4 + painter.fontMetrics().ascent(), text);
    if (current) {
        const int w = painter.fontMetrics().horizontalAdvance(text);
        painter.drawRect(44, y + 3, w + 3, painter.fontMetrics().height() + 1);
    }
}

void CEleMacroView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int32_t rows = list_.rowCount();
    // Starts at the scrolled top row and goes on until a row would begin below the widget, so a
    // row cut off at the bottom is still painted.
    for (int32_t n = topRow_, y = 0; n < rows && y < height(); ++n, y += kRowHeight)
        paintRow(painter, n, y);
    // Painted last so that the rows do not cover the bar; -1 stands for no bar.
    if (dropBarY_ >= 0)
        painter.fillRect(0, dropBarY_, kMacroDropBarWidth, kMacroDropBarHeight, Qt::black);
}

MacroBookList::Row CEleMacroView::hitTest(QPoint point) const {
    // The bounds test has to come before the division: integer division rounds toward zero, so a y
    // of -5 would otherwise give 0 and hit the top row.
    if (!rect().contains(point)) return {};
    return list_.rowAt(topRow_ + point.y() / kRowHeight);
}

void CEleMacroView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const MacroBookList::Row row = hitTest(at);
    if (row.recorder < 0) return;
    // A press in the check column takes effect at once and starts no drag, so the release that
    // follows finds dragging_ false and does nothing.
    if (at.x() < kCheckColumn) {
        if (at.y() % kRowHeight < kMacroBoxUpperLimit)
            list_.toggleActive(row);
        else
            list_.toggleShowDialog(row);
        update();
        return;
    }
    // Each press outside the check column starts as a possible drag. It counts as a click until
    // the cursor leaves the row, and the current row changes at the release, in endDrag.
    dragging_ = true;
    dragMoved_ = false;
    dragged_ = row;
    dropBarY_ = -1;
    dragTimer_.start(kDragTimerMs, this);
    update();
}

// A drop goes into the gap between two rows: above the row under the cursor in its upper half,
// below it in the lower half, after the last row past it, at the top of the page above the list.
// A recorder goes only into a gap before a recorder's row or at the end; a step after a step,
// under an expanded recorder's own row, or at the end (after the last step of the last
// recorder, shown or not). The bar lies at the top of the row under the cursor in its upper half,
// else at the bottom of the row above the gap.
bool CEleMacroView::dropAt(QPoint point, Drop& drop) const {
    const int32_t rows = list_.rowCount();
    if (rows == 0 || list_.recorders.empty()) return false;
    // gap is the number of the row just below the gap, from 0 to rows; rows itself means the end
    // of the list and stays for a point past the last row. With topRow_ 2, the lower half of the
    // second visible row gives number 3 and gap 4.
    int32_t gap = rows;
    bool upperHalf = false;
    if (point.y() < 0) {
        gap = std::min(topRow_, rows);
        upperHalf = gap < rows;
    } else if (const int32_t number = topRow_ + point.y() / kRowHeight; number < rows) {
        upperHalf = point.y() % kRowHeight < kRowHeight / 2;
        gap = upperHalf ? number : number + 1;
    }
    const MacroBookList::Row above = gap > 0 ? list_.rowAt(gap - 1) : MacroBookList::Row{};
    const MacroBookList::Row below = gap < rows ? list_.rowAt(gap) : MacroBookList::Row{};
    const int32_t count = int32_t(list_.recorders.size());
    if (dragged_.step < 0) {
        // before is the recorder the dragged one would land in front of. It stays -1, and the drop
        // is refused, when the row below the gap is a step. With 5 recorders the end of the list
        // gives 5.
        int32_t before = -1;
        if (gap == rows)
            before = count;
        else if (below.step < 0)
            before = below.recorder;
        // The gaps directly before and after the dragged recorder would leave the order as it is:
        // for recorder 2 these are 2 and 3.
        if (before < 0 || before == dragged_.recorder || before == dragged_.recorder + 1)
            return false;
        drop.recorder = before;
    } else {
        // Under a step the dragged one goes right after it, and under an expanded recorder's own
        // row it becomes the first, before 0. A gap under a collapsed recorder counts just at the
        // end of the list.
        int32_t into = -1, before = 0;
        if (above.recorder >= 0 && above.step >= 0) {
            into = above.recorder;
            before = above.step + 1;
        } else if (above.recorder >= 0 && list_.recorders[size_t(above.recorder)]->expanded) {
            into = above.recorder;
        } else if (gap == rows) {
            into = count - 1;
            before = int32_t(list_.recorders[size_t(into)]->steps.size());
        }
        if (into < 0) return false;
        // Within its own recorder the two gaps beside the step change nothing: for step 1 these
        // are 1 and 2.
        if (into == dragged_.recorder && (before == dragged_.step || before == dragged_.step + 1))
            return false;
        drop.recorder = into;
        drop.before = before;
    }
    // For topRow_ 2 and gap 4 the bar lies at 2 * kRowHeight when the cursor is in an upper half,
    // and kMacroDropBarHeight higher otherwise, so it stays inside the row the cursor is on.
    drop.barY = upperHalf ? (gap - topRow_) * kRowHeight
                          : (gap - 1 - topRow_) * kRowHeight + kRowHeight - kMacroDropBarHeight;
    return true;
}

void CEleMacroView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint at = event->position().toPoint();
    // Once set, this stays set for the whole drag. Coming back to the starting row does not make
    // it a click again, and dropAt refuses a drop there.
    if (hitTest(at) != dragged_) dragMoved_ = true;
    Drop drop;
    // The bar comes from the same dropAt that endDrag asks, so it shows just where a release would
    // move something.
    dropBarY_ = dragMoved_ && dropAt(at, drop) ? drop.barY : -1;
    update();
}

// Ends in one of three ways: an accepted drop moves the row, a press that never left its row makes
// it current unless the list is playing, and anything else leaves the list as it was. dragged_ and
// dragMoved_ must keep their values until then, as dropAt and the tests below read them.
void CEleMacroView::endDrag(QPoint point) {
    dragging_ = false;
    dragTimer_.stop();
    dropBarY_ = -1;
    Drop drop;
    if (dragMoved_ && dropAt(point, drop)) {
        if (dragged_.step < 0)
            list_.moveRecorder(dragged_.recorder, drop.recorder);
        else
            list_.moveStep(dragged_, drop.recorder, drop.before);
    } else if (!dragMoved_ && !list_.playing()) {
        list_.current = dragged_;
    }
    showCurrent();
    refresh();
    const QWidget* focus = QApplication::focusWidget();
    // Focus is handed back just when it sits in this view, in one of its children or elsewhere
    // under the same parent; focus held by another part of the program is not touched.
    if (focus && (focus == this || isAncestorOf(focus) ||
                  (parentWidget() && parentWidget()->isAncestorOf(focus))))
        BookPage::giveFocusBack();
}

void CEleMacroView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        endDrag(event->position().toPoint());
        return;
    }
    if (event->button() == Qt::RightButton && contextMenu)
        contextMenu(event->globalPosition().toPoint());
}

void CEleMacroView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The timer asks for the cursor's position itself, because a cursor held still outside the
    // view sends no move events. Each tick scrolls one row while the cursor is above or below the
    // view, and none when it is off to the side.
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (at.x() < 0 || at.x() >= width()) return;
    if (at.y() < 0 && topRow_ > 0)
        setTopRow(topRow_ - 1);
    else if (at.y() >= height())
        setTopRow(topRow_ + 1);
}
