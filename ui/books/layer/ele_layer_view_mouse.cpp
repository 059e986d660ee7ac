// The mouse in the row list: the visibility and protection boxes, row drags with the insertion
// line and the folder frame, drops that move layers through the painting engine, double clicks
// on folders and the context menu.
#include <QMouseEvent>
#include <QTimerEvent>

#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "engine/pinsel/engine.h"
#include "ui/books/book_page.h"
#include "ui/books/book_page_host.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_rows.h"
#include "ui/books/layer/uzud_ele_layer.h"

using layerrows::indexToRow;
using layerrows::kRowHeight;

namespace {

// The cell column holds the visibility box over the protection box.
constexpr int kCellColumnRight = 21;
// Inclusive: offsets 0 to 18 in a row belong to the visibility box, and from 19 on to the
// protection box.
constexpr int kVisibilityBoxBottom = 18;  // from the row's top

// Finds a direct child by comparing pointers and does not look into nested folders. Gives -1 for a
// null folder, a null layer or one that is no longer there.
int32_t layerMouseIndexOf(const JQ::FBitmap* folder, const JQ::FBitmap* layer) {
    for (int32_t i = 0; folder && layer && i < folder->childCount(); ++i)
        if (folder->child(i) == layer) return i;
    return -1;
}

}  // namespace

int32_t CEleLayerView::rowIndexAtY(int32_t y) const {
    // Integer division rounds toward zero, so without this test a point just above the list would
    // count as row 0.
    if (y < 0) return -1;
    const int32_t index = layerrows::rowToIndex(y / kRowHeight, top_, count());
    return index >= 0 && index < count() ? index : -1;
}

void CEleLayerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !folder_) return;
    const QPoint p = event->position().toPoint();
    const int32_t index = rowIndexAtY(p.y());
    if (index < 0) return;
    JQ::FBitmap* layer = folder_->child(index);
    const int inRow = p.y() % kRowHeight;
    if (p.x() >= 0 && p.x() <= kCellColumnRight) {
        if (inRow <= kVisibilityBoxBottom) {
            // The switch comes before startDrag so that the row already has its new state, which
            // mouseMoveEvent then copies to the rows the pointer sweeps over.
            layer->setVisible(layer->visible == 0);
            if (document_) document_->setModifiedFlag();
            repaintRowOf(index);
            startDrag(index, index);
        } else if (layer->opequePlane) {
            layer->opequePlane->setEditable(layer->opequePlane->editable == 0);
            if (document_) document_->setModifiedFlag();
            repaintRowOf(index);
        }
        // A press in the cell column never starts a row drag, even on a layer without a protection
        // box.
        return;
    }
    startDrag(index, -1);
}

// A visibilityIndex of 0 or more starts a visibility sweep from that row, -1 a row drag. A timer
// left from an earlier press is stopped first, so that at most one runs.
void CEleLayerView::startDrag(int32_t index, int32_t visibilityIndex) {
    pressed_ = true;
    visibilityDragIndex_ = visibilityIndex;
    dragSource_ = index;
    if (dragTimer_) killTimer(dragTimer_);
    dragTimer_ = startTimer(kDragTimerPeriodMs);
    hideIndicators();
}

void CEleLayerView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Stored before any return, because timerEvent scrolls by this position while the pointer
    // rests and no move events arrive.
    lastPointer_ = p;
    if (!pressed_ || !folder_) return;
    if (visibilityDragIndex_ < 0) {
        showMoveIndicators(p);
        return;
    }
    if (p.x() < 0 || p.x() > kCellColumnRight || p.y() < 0 ||
        p.y() % kRowHeight > kVisibilityBoxBottom)
        return;
    const int32_t n = count();
    const int32_t to = std::clamp(layerrows::rowToIndex(p.y() / kRowHeight, top_, n), 0, n - 1);
    // The state to spread is read from the starting row at each move, so the sweep needs no copy
    // of it.
    const JQ::FBitmap* start = childAt(folder_, visibilityDragIndex_);
    if (!start) return;
    const uint8_t shown = start->visible;
    // Walks from the starting row to the pointer's row, so rows skipped by a fast pointer are set
    // too. From index 5 to 2 the step is -1 and 4, 3 and 2 are visited. Rows already in the right
    // state are not repainted.
    const int32_t step = to > visibilityDragIndex_ ? 1 : -1;
    for (int32_t i = visibilityDragIndex_; i != to;) {
        i += step;
        JQ::FBitmap* layer = folder_->child(i);
        if ((layer->visible != 0) == (shown != 0)) continue;
        layer->setVisible(shown != 0);
        repaintRowOf(i);
    }
}

// Shows where a release would drop the layer, using the same tests as finishRowDrag; change both
// together. The folder frame and the insertion line exclude each other.
void CEleLayerView::showMoveIndicators(QPoint p) {
    const int32_t n = count();
    const int32_t row = p.y() >= 0 ? p.y() / kRowHeight : -1;
    const int32_t over = row >= 0 ? layerrows::rowToIndex(row, top_, n) : -1;
    const JQ::FBitmap* target = childAt(folder_, over);
    // The dragged row is left out because a folder cannot be dropped into itself.
    if (target && over != dragSource_ && target->kind() == JQ::kindGroup &&
        layerrows::insideRowForFolderDrop(p.y())) {
        showFolderFrame(row * kRowHeight);
        indicators_[0]->hide();
        return;
    }
    // The line starts on the last pixel of the row that indexToRow gives, so for row 2 at 3 *
    // kRowHeight - 1. It is hidden when the drop would change nothing.
    const int32_t c = layerrows::insertionIndexAt(p.y(), top_, n);
    if (layerrows::dropChangesNothing(dragSource_, c))
        indicators_[0]->hide();
    else
        showInsertionLine(indexToRow(c, top_, n) * kRowHeight + kRowHeight - 1);
    for (int edge = 1; edge < 5; ++edge) indicators_[edge]->hide();
}

void CEleLayerView::showInsertionLine(int32_t y) {
    indicators_[0]->setGeometry(0, y, kIndicatorLength, 3);
    if (indicators_[0]->isHidden()) indicators_[0]->show();
}

// Four thin strips form the frame, so the row inside stays visible. It starts one pixel above the
// row, and the right strip covers x 276 to 278.
void CEleLayerView::showFolderFrame(int32_t rowTop) {
    indicators_[1]->setGeometry(0, rowTop - 1, kIndicatorLength, 3);
    indicators_[2]->setGeometry(0, rowTop + kRowHeight - 1, kIndicatorLength, 3);
    indicators_[3]->setGeometry(0, rowTop - 1, 3, kRowHeight + 2);
    indicators_[4]->setGeometry(kIndicatorLength - 4, rowTop - 1, 3, kRowHeight + 2);
    for (int edge = 1; edge < 5; ++edge)
        if (indicators_[edge]->isHidden()) indicators_[edge]->show();
}

void CEleLayerView::hideIndicators() {
    for (QWidget* indicator : indicators_)
        if (indicator) indicator->hide();
}

// Scrolls one row per tick, about six or seven a second, while the pointer is held above or below
// the list but within its width. The limits keep top_ between 0 and the last index.
void CEleLayerView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragTimer_ || !pressed_) {
        QWidget::timerEvent(event);
        return;
    }
    const QPoint p = lastPointer_;
    if (p.x() < 0 || p.x() >= width()) return;
    if (p.y() < 0) {
        if (top_ > 0) setTopRow(top_ - 1);
    } else if (p.y() >= height()) {
        if (top_ < count() - 1) setTopRow(top_ + 1);
    } else {
        return;
    }
    page_.refreshPage();
}

void CEleLayerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QPoint at = event->globalPosition().toPoint();
        // A popup handler set on the host takes precedence over the page's own menu.
        if (const auto& popup = bookPageHost().popupLayerMenu)
            popup(page_, at, true);
        else
            page_.popupMenu(at, true);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // Comes before the pressed_ test, so focus is given back on a left release even when no drag
    // was under way.
    if (page_.hasFocus()) BookPage::giveFocusBack();
    if (!pressed_) return;
    killTimer(dragTimer_);
    dragTimer_ = 0;
    // The drag state is cleared before finishRowDrag, so the tree changes and refreshes it causes
    // already see the drag as over.
    pressed_ = false;
    hideIndicators();
    // A visibility sweep has done its work during the press and the moves, so the release has
    // nothing left to apply.
    if (visibilityDragIndex_ >= 0 || !folder_) return;
    finishRowDrag(event->position().toPoint());
}

void CEleLayerView::finishRowDrag(QPoint p) {
    const int32_t n = count();
    const int32_t row = p.y() >= 0 ? p.y() / kRowHeight : -1;
    const int32_t under = row >= 0 ? layerrows::rowToIndex(row, top_, n) : -1;
    // Releasing on the row where the drag began counts as a click: the layer is made visible and
    // current. On the row that is already current it does nothing.
    if (under == dragSource_) {
        if (under != current_) {
            folder_->child(under)->setVisible(true);
            if (document_) document_->setModifiedFlag();
            setCurrentRow(under);
        }
        return;
    }
    // The current layer is remembered by pointer, because the move can shift its index.
    JQ::FBitmap* before = currentLayer();
    const bool draggedCurrent = dragSource_ == current_;
    JQ::FBitmap* target = childAt(folder_, under);
    if (target && target->kind() == JQ::kindGroup && layerrows::insideRowForFolderDrop(p.y())) {
        // -1 is passed when the position would lie past the last child, as in an empty folder; the
        // insertion below does the same when c equals n.
        moveLayer(dragSource_, target->childCount() > 0 ? 0 : -1, target);
        // A dragged current layer has gone into the folder, so the folder becomes current in its
        // place. Otherwise the earlier current layer is looked up again: if index 1 goes into a
        // folder and 2 was current, that layer is now at 1.
        const int32_t now = layerMouseIndexOf(folder_, draggedCurrent ? target : before);
        selectRow(now >= 0 ? now : 0);
        page_.refreshPage();
        return;
    }
    const int32_t c = layerrows::insertionIndexAt(p.y(), top_, n);
    if (layerrows::dropChangesNothing(dragSource_, c)) return;
    moveLayer(dragSource_, c < n ? c : -1, nullptr);
    if (draggedCurrent) {
        // Both c and n date from before the move, so currentAfterMove must be given the old count
        // and not a fresh count().
        selectRow(layerrows::currentAfterMove(dragSource_, c, n));
    } else if (const int32_t now = layerMouseIndexOf(folder_, before);
               now >= 0 && now != current_) {
        // The tree events keep the current layer when they are delivered; this holds it when not.
        selectRow(now);
    }
    update();
    page_.refreshPage();
}

// The move runs as an engine aid instead of editing the tree here. Without an engine or a document
// it does nothing and reports nothing, so callers look up indexes again afterwards. A null into
// keeps the layer in the shown folder.
void CEleLayerView::moveLayer(int32_t source, int32_t destination, JQ::FBitmap* into) {
    JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
    if (!engine || !document_) return;
    engine->runAid(new JQ::Pinsel::AidTreeMoveSingle(document_, folder_, source, destination, into),
                   0);
}

// Works on the current layer, which the first click on a row's body has already selected. The
// second press arrives here and not in mousePressEvent, so it starts no drag.
void CEleLayerView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    JQ::FBitmap* layer = currentLayer();
    if (!layer || layer->kind() != JQ::kindGroup) return;
    const QPoint p = event->position().toPoint();
    if (layer->childCount() > 0) {
        const int inRow = p.y() >= 0 ? p.y() % kRowHeight : -1;
        // Only the thumbnail area opens the folder. The message for an empty folder below does not
        // depend on the position.
        if (p.x() >= 23 && p.x() <= 54 && inRow >= 2 && inRow <= 34) openFolder(layer, nullptr);
        return;
    }
    showBookMessage(QString::fromUtf8("ﾚｲﾔがないﾌｫﾙﾀﾞには移動できません"));
}
