/*
 * Draws fixed-height rows and turns clicks into calls on the subclass, which owns the items. The
 * current and top positions are item indices; a row on screen is the index less top_. One name
 * editor serves the whole list and is moved over the current row when the current item or the top
 * changes. rowsMoved comes before the editor is placed, so a subclass can store the indices first.
 * Thumbnails are brought up to date by refreshThumbnails, while painting only draws what is there.
 */
#include "ui/books/rowlist/book_row_list.h"

#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/controls/control_id.h"
#include "ui/books/rowlist/book_row_rules.h"
#include "ui/books/rowlist/flag_bitmaps.h"
#include "ui/controls/button_edges.h"
#include "ui/controls/text/cp932_field.h"

using bookrows::kRowHeight;

namespace {

// The desktop's raised and sunken 3-D edges: two one-pixel rings, light over dark when raised.
void drawEdge3D(QPainter& p, const QRect& r, const QPalette& pal, bool raised) {
    if (raised) {
        drawEdgePair(p, r, pal.midlight().color(), pal.shadow().color());
        drawEdgePair(p, r.adjusted(1, 1, -1, -1), pal.light().color(), pal.dark().color());
    } else {
        drawEdgePair(p, r, pal.dark().color(), pal.light().color());
        drawEdgePair(p, r.adjusted(1, 1, -1, -1), pal.shadow().color(), pal.midlight().color());
    }
}
const QColor kBookRowGrey(0xC0, 0xC0, 0xC0);
}  // namespace

BookRowList::BookRowList(QWidget* parent, const Style& style) : QWidget(parent), style_(style) {
    platform::setControlId(*this, style.listId, QString());
    // Without an editor editor_ stays null, which updateNameEditor and drawRow both test.
    if (!style.nameEditor) return;
    editor_ = new QLineEdit(this);
    platform::setControlId(*editor_, kNameEditId, QString());
    // Scrap and path names are kept in CP932 in the files.
    guardCp932Field(*editor_);
    editor_->hide();
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // updateNameEditor's own setText also emits textChanged; the flag keeps that from counting
        // as a rename. Typed text is passed on at each change, so there is no separate commit
        // step.
        if (settingEditor_ || current_ < 0 || current_ >= count()) return;
        renameItem(current_, text);
    });
}

BookRowList::~BookRowList() = default;

int32_t BookRowList::visibleRowCount() const {
    return bookrows::visibleRows(height());
}

int32_t BookRowList::scrollMaximum() const {
    return bookrows::scrollFor(count(), visibleRowCount()).maximum;
}

// Takes both values unchecked. A later itemsChanged lowers those that are too large, places the
// editor and repaints.
void BookRowList::resetRows(int32_t current, int32_t top) {
    current_ = current;
    top_ = top;
}

void BookRowList::setTopIndex(int32_t top) {
    // scrollMaximum is never below 0, so the clamp's bounds stay in order even for an empty list.
    top = std::clamp(top, 0, scrollMaximum());
    if (top == top_) return;
    top_ = top;
    rowsMoved();
    updateNameEditor();
    update();
}

// Does not scroll: an item outside the visible rows becomes current with the editor hidden. The
// old index may be -1, which repaintRow ignores.
void BookRowList::makeCurrent(int32_t index) {
    if (index < 0 || index >= count()) return;
    const int32_t old = current_;
    current_ = index;
    rowsMoved();
    updateNameEditor();
    repaintRow(old);
    repaintRow(index);
}

void BookRowList::itemsChanged() {
    // Only an index past the end is lowered: with 5 items and current 4, one leaving gives 3, and
    // an empty list gives -1, the value for none. When an item above the current one leaves, the
    // subclass has to shift the index itself.
    current_ = std::min(current_, count() - 1);
    top_ = std::min(top_, scrollMaximum());
    rowsMoved();
    updateNameEditor();
    if (scrollChanged) scrollChanged();
    update();
}

void BookRowList::updateNameEditor() {
    current_ = std::min(current_, count() - 1);
    if (!editor_) return;
    const int32_t row = current_ - top_;
    if (current_ < 0 || row < 0 || row >= visibleRowCount()) {
        editor_->hide();
        return;
    }
    settingEditor_ = true;
    editor_->setText(itemName(current_));
    settingEditor_ = false;
    // The editor starts at x 60, where drawRow puts the other names, and ends 6 pixels short of
    // the right edge. Row 2 gets y 2 * 37 + 12 = 86.
    editor_->setGeometry(60, row * kRowHeight + 12, width() - 66, 16);
    editor_->show();
}

void BookRowList::repaintRow(int32_t index) {
    const int32_t row = index - top_;
    if (index < 0 || row < 0 || row >= visibleRowCount()) return;
    // One pixel more than the row, because its bottom line lies on the first pixel line of the
    // next row.
    update(0, row * kRowHeight, width(), kRowHeight + 1);
}

bool BookRowList::refreshThumbnails() {
    bool drawn = false;
    for (int32_t row = 0; row < visibleRowCount(); ++row) {
        const int32_t index = top_ + row;
        if (index >= count()) break;
        if (!updateThumbnail(index)) continue;
        // Only the thumbnail's square is repainted, so the rest of the row and the name editor are
        // left alone.
        update(bookrows::kThumbX, row * kRowHeight + bookrows::kThumbY, bookrows::kThumbSize,
               bookrows::kThumbSize);
        drawn = true;
    }
    return drawn;
}

void BookRowList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The lists with a name editor keep their top where the new size still allows it.
    if (!style_.keepTopOnResize) top_ = std::clamp(top_, 0, std::max(scrollMaximum(), 0));
    rowsMoved();
    updateNameEditor();
    if (scrollChanged) scrollChanged();
}

void BookRowList::drawEmptyRow(QPainter& p, int32_t row) {
    const int32_t index = top_ + row;
    const int top = row * kRowHeight;
    const int w = width();
    p.fillRect(0, top, w, kRowHeight, Qt::white);
    // Only the first row after the last item goes on. The white fill has just covered that item's
    // bottom line, so it is drawn again here: black across when the item is current, otherwise
    // black under the flag column and grey beyond.
    if (index - 1 < 0 || index - 1 >= count()) return;
    const bool aboveIsCurrent = index - 1 == current_;
    p.setPen(Qt::black);
    p.drawLine(0, top, aboveIsCurrent ? w : 22, top);
    if (!aboveIsCurrent) {
        p.setPen(kBookRowGrey);
        p.drawLine(22, top, w, top);
    }
}

void BookRowList::drawRow(QPainter& p, int32_t row) {
    const int32_t index = top_ + row;
    if (index >= count()) {
        drawEmptyRow(p, row);
        return;
    }
    const int top = row * kRowHeight;
    const int w = width();
    // This row's top line is also the bottom line of the row above. It is painted later, so it
    // must stay black under the current row or the frame there would lose its lower edge.
    const bool aboveIsCurrent = index - 1 == current_ && current_ >= 0;
    const QPalette& pal = palette();
    // The left column: framed, raised, with a sunken box holding the shown flag's bitmap.
    p.fillRect(0, top, 23, kRowHeight, pal.button());
    p.setPen(Qt::black);
    p.drawRect(0, top, 22, kRowHeight);
    drawEdge3D(p, QRect(1, top + 1, 20, kRowHeight - 1), pal, true);
    drawEdge3D(p, QRect(4, top + 4, 14, kRowHeight - 7), pal, false);
    if (style_.shownFlag) p.drawImage(5, top + 12, rowFlagBitmap(itemShown(index)));
    const bool current = index == current_;
    const int nameBaseline = top + 13 + p.fontMetrics().ascent();
    if (current) {
        p.fillRect(23, top + 1, w - 23, kRowHeight - 1, pal.button());
        p.setPen(Qt::black);
        p.drawRect(22, top, w - 23, kRowHeight);
        drawEdge3D(p, QRect(23, top + 1, w - 24, kRowHeight - 1), pal, true);
        // Without an editor the current name is drawn on the button face.
        if (!editor_) p.drawText(60, nameBaseline, itemName(index));
    } else {
        p.fillRect(23, top + 1, w - 23, kRowHeight - 1, Qt::white);
        p.setPen(aboveIsCurrent ? QColor(Qt::black) : kBookRowGrey);
        p.drawLine(22, top, w, top);
        p.setPen(kBookRowGrey);
        p.drawLine(22, top + kRowHeight, w, top + kRowHeight);
        p.setPen(Qt::black);
        p.drawText(60, nameBaseline, itemName(index));
    }
    p.setPen(Qt::black);
    // The outline is 34 pixels wide and high with a one-pixel pen, so it encloses exactly the 32 x
    // 32 square at kThumbX and kThumbY.
    p.drawRect(23, top + 2, 33, 33);
    if (const QImage* image = thumbnailImage(index); image && !image->isNull())
        p.drawImage(bookrows::kThumbX, top + bookrows::kThumbY, *image);
}

void BookRowList::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    // Top to bottom matters: each row's frame reaches one pixel into the next, which then settles
    // the shared line.
    for (int32_t row = 0; row < visibleRowCount(); ++row) drawRow(p, row);
}

void BookRowList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // With top_ 3 and y 80 this is 3 + 80 / 37 = 5.
    const int32_t index = top_ + event->position().toPoint().y() / kRowHeight;
    if (index < 0 || index >= count()) return;
    // The place of the release decides, not that of the press. A click in the flag column leaves
    // the current item as it is.
    if (style_.shownFlag && event->position().x() < bookrows::kFlagColumnWidth) {
        toggleShown(index);
        repaintRow(index);
    } else {
        clickItem(index);
    }
}

QImage planarThumbnail(const uint8_t* planes, int32_t width, int32_t height) {
    if (!planes || width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_RGB32);
    // The three planes follow one another, each width * height samples long. For 2 x 2 the pixel
    // at (1, 1) has i = 3 and takes samples 3, 7 and 11. Bad input gave a null image above, which
    // drawRow skips.
    const size_t plane = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (int32_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + x;
            line[x] = qRgb(planes[i], planes[plane + i], planes[2 * plane + i]);
        }
    }
    return image;
}
