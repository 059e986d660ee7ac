/*
 * Lays a scrolling window of cells over the icons of a borrowed sheet and turns clicks into a
 * selection. Painting goes cell by cell: the cell gives an item through firstVisible_, the item
 * gives a square of the sheet, and the icon is composed on a cached face before it is drawn on the
 * widget. Clicks take the same mapping from point to item. The sheet has to outlive its use here,
 * since only its pointer is kept.
 */
#include "ui/controls/bars/icon_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/wdc/wdc.h"
#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "platform/surface/qimage_surface.h"
#include "ui/controls/bars/chip_image.h"
#include "ui/controls/bars/compose_at.h"

CcIconList::CcIconList(QWidget* parent, uint32_t controlId)
    : QWidget(parent), controlId_(controlId) {
    platform::setControlId(*this, static_cast<int>(controlId));
    // The same 16-bit grey serves as the face lookup colour and as the flat fill when no face can
    // be made.
    background_.setRGB(0xD900, 0xD900, 0xD900);
}

CcIconList::~CcIconList() = default;

bool CcIconList::setItems(JQ::FBitmap* sheet, int32_t count, int32_t selected) {
    sheet_ = sheet;
    count_ = count;
    const int32_t cells = visibleCells();
    if (!sheet_) {
        selected_ = -1;
    } else if (selected < 0) {
        firstVisible_ = 0;
    } else {
        selected_ = selected;
        // The last cell may be cut off by the edge, so it does not count as in view. At width 100
        // there are 3 cells; with item 4 first, items 4 and 5 stay put, while selecting 6 scrolls
        // it to the front.
        if (selected_ < firstVisible_ || selected_ >= firstVisible_ + cells - 1)
            firstVisible_ = selected_;
        // Going one item past the full fit brings the last icon out of the partly visible cell.
        // With 10 items and 3 cells, selecting 9 first gives 9, then 10 - 3 + 1 = 8, so item 9
        // stands in cell 1.
        if (firstVisible_ + cells > count_) firstVisible_ = count_ - cells + 1;
        // A list shorter than the row gives a negative start, such as 1 - 3 + 1 = -1 for one item
        // in 3 cells.
        if (firstVisible_ < 0) firstVisible_ = 0;
    }
    if (scrollBar_) {
        // An empty list (no sheet) has nothing to scroll.
        const int32_t range = itemCount() - cells + 1;
        if (range > 0) {
            scrollBar_->setEnabled(true);
            // The arrows move one cell, a click beside the thumb two.
            scrollBar_->setSingleStep(1);
            scrollBar_->setPageStep(2);
            // The top value equals the largest start allowed above: 10 items in 3 cells give 0 to
            // 8.
            scrollBar_->setRange(0, range);
            scrollBar_->setValue(firstVisible_);
        } else {
            scrollBar_->setEnabled(false);
        }
    }
    update();
    return true;
}

// Stores the item without a range check and does not move the scroll bar. Cells that then fall
// outside the list get -1 from itemAtCell and are painted white.
bool CcIconList::setFirstVisible(int32_t item) {
    if (item != firstVisible_) {
        firstVisible_ = item;
        update();
    }
    return true;
}

void CcIconList::setLabelColor(JQ::ColorSpec colour) {
    background_ = colour;
    // Dropping the faces is what makes composeCell build them again in the new colour.
    selectedFace_.reset();
    normalFace_.reset();
    update();
}

int32_t CcIconList::visibleCells() const {
    // Rounds up: widths 69 to 102 give 3 cells, and 103 gives 4.
    return (width() + kIconCell - 1) / kIconCell;
}

int32_t CcIconList::itemCount() const {
    return sheet_ ? count_ : 0;
}

int32_t CcIconList::itemAtCell(int32_t cell) const {
    if (cell < 0 || cell >= visibleCells()) return -1;
    // The sum is taken in 64 bits so that a large first item cannot overflow.
    const int64_t item = int64_t(firstVisible_) + cell;
    return item >= 0 && item < itemCount() ? int32_t(item) : -1;
}

int32_t CcIconList::cellOfItem(int32_t item) const {
    if (item < 0 || item >= itemCount()) return -1;
    const int64_t cell = int64_t(item) - firstVisible_;
    return cell >= 0 && cell < visibleCells() ? int32_t(cell) : -1;
}

bool CcIconList::cellRect(int32_t cell, QRect& out) const {
    if (cell < 0 || cell >= visibleCells()) {
        out = QRect();
        return false;
    }
    out = QRect(kIconCell * cell, 0, kIconCell, height());
    return true;
}

int32_t CcIconList::itemAtPoint(int x, int y) const {
    for (int32_t cell = 0; cell < visibleCells(); ++cell) {
        QRect r;
        if (cellRect(cell, r) && r.contains(x, y)) return itemAtCell(cell);
    }
    return -1;
}

// Item 35 is column 3, row 2, so the sheet must be at least 128 wide and 96 high. The item must
// not be negative; cellImage rules that out before calling.
bool CcIconList::iconInSheet(int32_t item) const {
    // A count larger than the sheet holds names icons below its last row: those cells stay
    // empty rather than show whatever lies outside the sheet.
    const int64_t right = int64_t(item % kIconSheetColumns + 1) * kIconSide;
    const int64_t bottom = int64_t(item / kIconSheetColumns + 1) * kIconSide;
    return sheet_ && right <= sheet_->width && bottom <= sheet_->height;
}

// Dereferences sheet_ unchecked, so an item must first have passed itemAtCell and iconInSheet, as
// in cellImage.
std::unique_ptr<JQ::FBitmap> CcIconList::composeCell(int32_t item, bool selected) {
    // Both faces are built together. When they could not be made they stay null, and the next
    // composed cell tries again.
    if (!normalFace_ || !selectedFace_) {
        normalFace_ = makeChipImage(background_, false);
        selectedFace_ = makeChipImage(background_, true);
    }
    std::unique_ptr<JQ::FBitmap> cell = createRgbLayer(kIconCell, kIconCell, false, false, 8);
    if (!cell) return nullptr;
    JQ::FBitmap* face = selected ? selectedFace_.get() : normalFace_.get();
    if (face) {
        composeAt(*cell, *face, {0, 0}, false);
    } else {
        // No chip sheet to cut faces from: a flat cell in the label colour.
        JQ::ColorSpec colour = background_;
        JQ::PixVec flat;
        for (const int32_t channel : {colour.red(), colour.green(), colour.blue()})
            flat.add(uint16_t(std::clamp(channel, 0, 0xFFFF)));
        cell->fill(flat, 0);
    }
    // The pressed icon loses a pixel because it starts a pixel later: 2 + 31 and 1 + 32 both end
    // before pixel 33, which leaves the face's last row and column uncovered in either state.
    const int32_t side = selected ? kIconSide - 1 : kIconSide;
    std::unique_ptr<JQ::FBitmap> icon = createRgbLayer(side, side, true, false, 8);
    if (!icon) return nullptr;
    // The icon goes into a layer of its own first, whose opacity plane takes the sheet's coverage,
    // so the face can show around it in the next step. Item 35 is fetched with {-96, -64}.
    composeAt(*icon, *sheet_,
              {-kIconSide * (item % kIconSheetColumns), -kIconSide * (item / kIconSheetColumns)},
              true);
    const int32_t inset = selected ? 2 : 1;
    composeAt(*cell, *icon, {inset, inset}, false);
    return cell;
}

QImage CcIconList::cellImage(int32_t cell) {
    QImage image(kIconCell, kIconCell, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int32_t item = itemAtCell(cell);
    if (item < 0 || !iconInSheet(item)) return image;
    try {
        const std::unique_ptr<JQ::FBitmap> picture = composeCell(item, item == selected_);
        if (!picture) return image;
        JQ::RgbTiles white;
        white.reset(0xFFFF, 0xFFFF, 0xFFFF);
        // Declared inside the try block, so the surface is gone before the handler refills the
        // image or the image is returned.
        JQ::QImageSurface surface(image);  // paints on the image until it goes
        JQ::WDC(surface).drawBitmapRegion({0, 0}, *picture, white, kIconCell, kIconCell, false, 0,
                                          false, 0);
    } catch (JQ::Err) {
        // A library error (memory) while painting leaves the cell empty.
        image.fill(Qt::white);
    }
    return image;
}

void CcIconList::paintEvent(QPaintEvent*) {
    if (itemCount() <= 0) return;
    QPainter painter(this);
    for (int32_t cell = 0; cell < visibleCells(); ++cell) {
        QRect r;
        if (!cellRect(cell, r)) continue;
        painter.save();
        // Confines the drawing to the widget for a cell cut off at the right edge; save and
        // restore keep one cell's clip from limiting the next.
        painter.setClipRect(r.intersected(rect()));
        painter.fillRect(r, Qt::white);
        painter.drawImage(r.topLeft(), cellImage(cell));
        painter.restore();
    }
}

void CcIconList::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const int32_t item = itemAtPoint(at.x(), at.y());
    if (item < 0) return;
    const int32_t old = selected_;
    // Must change before the repaints, because cellImage compares each item with selected_ to
    // choose the pressed face.
    selected_ = item;
    // An old selection of -1, or one scrolled out of view, has no cell, so cellRect answers false
    // and nothing is repainted for it.
    for (const int32_t changed : {old, item}) {
        QRect r;
        if (cellRect(cellOfItem(changed), r)) repaint(r);
    }
    platform::NotifyHeader header;
    header.window = this;
    header.controlId = controlId_;
    header.code = 0;
    // Sent last, so the parent already finds the new item in selectedItem(). Clicking the selected
    // item again notifies too.
    platform::sendNotifyToParent(this, header);
}
