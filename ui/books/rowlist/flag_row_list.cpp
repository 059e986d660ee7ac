/*
 * Shows a group's child bitmaps as rows and changes their names and visible flags directly on
 * them. A press or drag in the flag column sets flags, while a press elsewhere selects a row on
 * release. One name edit sits over the current row, so selectRow, setTopRow and forgetRow commit
 * its text before they move anything. Removing a row takes two steps: forgetRow while the child is
 * still in the group, then refresh, which lays the rows out again.
 */
#include "ui/books/rowlist/flag_row_list.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"
#include "ui/books/book_page.h"
#include "ui/books/rowlist/book_row_rules.h"
#include "ui/books/rowlist/flag_bitmaps.h"
#include "ui/books/rowlist/flag_rows.h"
#include "ui/controls/button_edges.h"
#include "ui/controls/text/cp932_field.h"

namespace {

constexpr QRgb kFlagRowSeparator = 0xC0C0C0;

void flagRowEdge(QPainter& painter, const QRect& r, bool raised) {
    const QColor light = platform::sysColor(platform::COLOR_BTNHIGHLIGHT);
    const QColor dark = platform::sysColor(platform::COLOR_BTNSHADOW);
    drawEdgePair(painter, r, raised ? light : dark, raised ? dark : light);
}

}  // namespace

FlagRowList::FlagRowList(QWidget* parent, int controlId, EditPlace edit)
    : QWidget(parent), place_(edit) {
    platform::setControlId(*this, controlId, QString());
    // Qt then does not erase the background, so paintEvent has to cover the whole exposed area,
    // which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    edit_ = new QLineEdit(this);
    edit_->setFrame(true);
    platform::setControlId(*edit_, edit.id, QString());
    // The names of the rows (selections, snapshots) are kept in CP932 in the files.
    guardCp932Field(*edit_);
    edit_->hide();
    connect(edit_, &QLineEdit::editingFinished, this, [this] { commitName(); });
}

FlagRowList::~FlagRowList() = default;

// Answers null without a group and for a row out of range, so current_ can be passed unchecked
// even when it is -1 for none.
JQ::FBitmap* FlagRowList::rowAt(int32_t row) const {
    if (!group_ || row < 0 || row >= group_->childCount()) return nullptr;
    return group_->child(row);
}

void FlagRowList::setGroup(JQ::FBitmap* group, int32_t current) {
    // Has to come before group_ changes: it walks the old group's rows to drop their thumbnails,
    // so that group must still be alive here.
    releaseIcons();
    group_ = group;
    top_ = 0;
    relayout_ = false;
    current_ = rowAt(current) ? current : -1;
    placeEdit();
    update();
    if (scrollChanged) scrollChanged();
}

void FlagRowList::selectRow(int32_t row) {
    if (!group_ || count() == 0) return;
    row = std::clamp(row, 0, count() - 1);
    // What was typed belongs to the row that was current: kept before the edit leaves it.
    commitName();
    // Hidden while current_ still names the old row. If losing the focus makes the edit emit
    // editingFinished, commitName cannot then put the old text on the new row.
    edit_->hide();
    current_ = row;
    update();
    placeEdit();
    if (currentChanged) currentChanged(current_);
}

// Takes the row as given, unlike selectRow. It must not be negative, since painting starts at this
// row and drawRow uses its bitmap without a check.
void FlagRowList::setTopRow(int32_t row) {
    if (row == top_) return;
    commitName();
    edit_->hide();
    top_ = row;
    update();
    placeEdit();
}

bool FlagRowList::refresh(int32_t budget) {
    // Each call does at most one piece of work, a pending layout first and otherwise one
    // thumbnail, and answers true if it did. Calling until it answers false brings all visible
    // rows up to date.
    if (relayout_) {
        relayout_ = false;
        update();
        placeEdit();
        if (scrollChanged) scrollChanged();
        return true;
    }
    for (int32_t row = top_; row < count(); ++row) {
        const int y = (row - top_) * flagrows::kRowHeight;
        if (y >= height()) break;
        if (!thumbnails_.update(*rowAt(row), budget)) continue;
        // Painted at once rather than queued, and only the thumbnail's square.
        repaint(QRect(bookrows::kThumbX, y + bookrows::kThumbY, bookrows::kThumbSize,
                      bookrows::kThumbSize));
        return true;
    }
    return false;
}

void FlagRowList::forgetRow(int32_t row) {
    JQ::FBitmap* bitmap = rowAt(row);
    if (!bitmap) return;
    // The row must still be in the group, or its bitmap could not be found to drop the thumbnail.
    thumbnails_.drop(bitmap);
    // Comes before current_ shifts, so the typed name goes to the row it was typed for.
    commitName();
    current_ = flagrows::currentAfterDelete(row, current_, count());
    if (current_ < 0) edit_->hide();
    // The child has yet to leave the group, so repainting and placing the edit wait for the next
    // refresh.
    relayout_ = true;
}

void FlagRowList::commitName() {
    JQ::FBitmap* bitmap = rowAt(current_);
    // A hidden edit may still hold another row's text, which must not be written to this one.
    if (!bitmap || !edit_->isVisible()) return;
    bitmap->setName(JQ::String(edit_->text().toUtf8().constData()));
}

void FlagRowList::toggleFlag(int32_t row) {
    JQ::FBitmap* bitmap = rowAt(row);
    if (!bitmap) return;
    bitmap->setVisible(!bitmap->visible);
    repaintFlag(row);
    if (flagChanged) flagChanged();
}

void FlagRowList::placeEdit() {
    JQ::FBitmap* bitmap = rowAt(current_);
    if (!bitmap) {
        edit_->hide();
        return;
    }
    // A current row scrolled off the top gets a negative y: with top_ 3 and current_ 1 the edit
    // lies two rows above the list and is clipped, so no test for visibility is needed.
    const int y = (current_ - top_) * flagrows::kRowHeight;
    edit_->setGeometry(60, y + place_.editTop, width() - place_.widthLess, place_.editHeight);
    // setText does not emit editingFinished, so filling the edit commits nothing.
    edit_->setText(QString::fromUtf8(bitmap->name.c_str()));
    edit_->show();
}

void FlagRowList::releaseIcons() {
    for (int32_t row = 0; row < count(); ++row) thumbnails_.drop(rowAt(row));
}

void FlagRowList::repaintFlag(int32_t row) {
    // kFlagColumnRight is itself part of the column, hence one more for the width; the mouse tests
    // include it too.
    update(QRect(0, (row - top_) * flagrows::kRowHeight, flagrows::kFlagColumnRight + 1,
                 flagrows::kRowHeight));
}

void FlagRowList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.setFont(font());
    int y = 0;
    for (int32_t row = top_; row < count(); ++row) {
        y = (row - top_) * flagrows::kRowHeight;
        // Rows reach the bottom, so the closing lines below the last row are not needed.
        if (y >= height()) return;
        drawRow(painter, row, y);
    }
    const int below = (count() - top_) * flagrows::kRowHeight + 1;
    painter.setPen(platform::sysColor(platform::COLOR_BTNFACE));
    painter.drawLine(0, below, width(), below);
    painter.setPen(platform::sysColor(platform::COLOR_BTNHIGHLIGHT));
    painter.drawLine(0, below + 1, width(), below + 1);
    painter.setPen(platform::sysColor(platform::COLOR_BTNFACE));
    painter.drawLine(0, below + 2, width(), below + 2);
}

void FlagRowList::drawRow(QPainter& painter, int32_t row, int32_t y) {
    JQ::FBitmap& bitmap = *rowAt(row);
    const int w = width();
    const int flagRight = flagrows::kFlagColumnRight;
    painter.fillRect(QRect(0, y + 37, w, 1), QColor(kFlagRowSeparator));
    // The current row's name is not drawn here, because the edit lies over that place and shows
    // it.
    if (row == current_) {
        painter.setPen(platform::sysColor(platform::COLOR_BTNFACE));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, y, w - 1, 36));
        painter.drawRect(QRect(0, y, flagRight, 36));
        flagRowEdge(painter, QRect(22, y + 1, w - 23, 35), true);
    } else {
        painter.fillRect(QRect(22, y, w - 22, 37), Qt::white);
        painter.setPen(platform::sysColor(platform::COLOR_BTNFACE));
        painter.drawRect(QRect(0, y, flagRight, 36));
        painter.setPen(platform::sysColor(platform::COLOR_WINDOWTEXT));
        painter.drawText(QPoint(60, y + 13 + painter.fontMetrics().ascent()),
                         QString::fromUtf8(bitmap.name.c_str()));
    }
    flagRowEdge(painter, QRect(1, y + 1, flagRight - 1, 35), true);
    flagRowEdge(painter, QRect(4, y + 4, 14, 30), false);
    // The comparison yields a bool and so picks the overload that maps a flag to its picture, not
    // the one that takes a bitmap id.
    painter.drawImage(QPoint(5, y + 12), rowFlagBitmap(bitmap.visible != 0));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(23, y + 2, 33, 33));
    // A row shown before its first idle refresh gets its thumbnail at once.
    const QImage* picture = thumbnails_.image(&bitmap);
    if (!picture) {
        thumbnails_.update(bitmap, 0);
        picture = thumbnails_.image(&bitmap);
    }
    if (picture && !picture->isNull())
        painter.drawImage(QPoint(bookrows::kThumbX, y + bookrows::kThumbY), *picture);
}

void FlagRowList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    const int32_t row = rowAtY(std::max(p.y(), 0));
    if (count() == 0 || row >= count()) return;
    // Tells the two kinds of press apart until the release: -1 selects a row then, while a row
    // number means the flag column was pressed and is where a drag starts.
    pressedRow_ = -1;
    if (p.x() >= 0 && p.x() <= flagrows::kFlagColumnRight) {
        toggleFlag(row);
        pressedRow_ = row;
    }
    dragging_ = true;
    // Moves and the release now arrive here even outside the list; mouseReleaseEvent has to let
    // the mouse go again.
    grabMouse();
}

void FlagRowList::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || pressedRow_ < 0) return;
    const QPoint p = event->position().toPoint();
    if (p.x() < 0 || p.x() > flagrows::kFlagColumnRight) return;
    const int32_t to = std::clamp(rowAtY(std::max(p.y(), 0)), 0, count() - 1);
    if (to == pressedRow_) return;
    // The press has already toggled this row, so the drag spreads its new state to the others.
    const bool value = rowAt(pressedRow_)->visible != 0;
    const int step = to > pressedRow_ ? 1 : -1;
    bool changed = false;
    // Walks every row up to the pointer, so a fast drag skips none: from 2 to 5 it sets 3, 4 and
    // 5, and from 2 to 0 it sets 1 and 0. The start row stays fixed, so rows already set keep the
    // value when the pointer comes back.
    for (int32_t row = pressedRow_ + step; row != to + step; row += step) {
        JQ::FBitmap* bitmap = rowAt(row);
        if ((bitmap->visible != 0) == value) continue;
        bitmap->setVisible(value);
        repaintFlag(row);
        changed = true;
    }
    // Told once for a move, however many rows changed.
    if (changed && flagChanged) flagChanged();
}

void FlagRowList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (contextMenu) contextMenu(event->globalPosition().toPoint());
        return;
    }
    if (parentWidget() && parentWidget()->hasFocus()) BookPage::giveFocusBack();
    if (!dragging_) return;
    // The drag is ended and the mouse freed before selectRow, so currentChanged runs without the
    // grab.
    dragging_ = false;
    releaseMouse();
    // The flag was dealt with on the press, so the current row stays as it is.
    if (pressedRow_ >= 0) {
        pressedRow_ = -1;
        return;
    }
    if (count() == 0) return;
    // The row under the release counts, not the one pressed; below the last row the last is taken.
    selectRow(std::clamp(rowAtY(std::max(event->position().toPoint().y(), 0)), 0, count() - 1));
}
