/*
 * Lists the children of one folder as rows and lays a single set of edit controls over the current
 * row. A change of row hides the controls, moves the index, then places, loads and shows them
 * again before the document and the channel page are told. Edits go straight to the layer and mark
 * the document modified when the value differs. Tree events repair the index as children come and
 * go, leaving part of the refresh to updateRows, which also renders thumbnails step by step. The
 * thumbnails are owned here but registered with the layers, so they must be unregistered before
 * they are destroyed.
 */
#include "ui/books/layer/ele_layer_view.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/icon/cache_icon.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "ui/books/book_page.h"
#include "ui/books/book_page_host.h"
#include "ui/books/layer/blend_modes.h"
#include "ui/books/layer/layer_edit_boxes.h"
#include "ui/books/layer/layer_rows.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/controls/rop_button.h"
#include "ui/controls/slider_custom_simple_docked.h"
#include "ui/controls/text/cp932_field.h"

using layerrows::indexToRow;
using layerrows::kRowHeight;

namespace {

// Pixel layers are the ones whose row shows a blend mode. The code below treats a layer that is
// neither this nor a folder as an adjustment layer.
bool layerViewIsPixelLayer(const JQ::FBitmap* layer) {
    return layer && (layer->kind() == JQ::kindRGB || layer->kind() == JQ::kindCMYK);
}
bool layerViewIsFolder(const JQ::FBitmap* layer) {
    return layer && layer->kind() == JQ::kindGroup;
}
// Whether node lies somewhere below ancestor (not the ancestor itself).
bool layerViewIsBelow(const JQ::FBitmap* node, const JQ::FBitmap* ancestor) {
    // The walk starts at the parent, so a node does not count as lying below itself. A null node
    // gives false.
    for (const JQ::FBitmap* p = node ? node->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}
int32_t layerViewIndexIn(const JQ::FBitmap* folder, const JQ::FBitmap* layer) {
    for (int32_t i = 0; folder && layer && i < folder->childCount(); ++i)
        if (folder->child(i) == layer) return i;
    return -1;
}
// Where a hidden in-row control waits: one row above the list.
constexpr int kHiddenControlY = -kRowHeight;

}  // namespace

CEleLayerView::CEleLayerView(UZudEleLayer& page, QWidget* parent) : QWidget(parent), page_(page) {
    platform::setControlId(*this, kControlId, QString::fromUtf8("ﾚｲﾔﾘｽﾄ"));
    // Qt does not clear the background with this attribute, so painting has to cover the whole
    // exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CEleLayerView::~CEleLayerView() {
    // The layers hold plain pointers to the icons, so these are unregistered through the whole
    // tree before icons_ is cleared. The document must therefore still be alive here, or have been
    // taken away with setDocument(nullptr).
    if (document_ && document_->root) releaseIcons(document_->root.get());
    icons_.clear();
}

// Until this has run the control pointers are null, and the functions that hide, place, load and
// show the controls allow for that.
void CEleLayerView::createControls() {
    slider_ = new UZudCustomSimpleSlider(this, kSliderId);
    slider_->minimum = 0;
    slider_->maximum = 100;
    slider_->value[0] = 0;
    slider_->setGeometry(60, 10, 140, 20);
    platform::setControlId(*slider_, kSliderId, QString::fromUtf8("透明度ｽﾗｲﾀﾞｰ"));

    nameField_ = new CLayerNameBox(this);
    nameField_->setFrame(true);
    platform::setControlId(*nameField_, kNameFieldId, QString::fromUtf8("ﾚｲﾔ名"));
    // The name is kept in CP932 in the document's file.
    guardCp932Field(*nameField_);
    connect(nameField_, &QLineEdit::textChanged, this, [this] { onNameEdited(); });

    opacityField_ = new CLayerOpequeBox(this);
    // This is set before the signal is connected, so the starting value does not arrive in
    // onOpacityEdited as an edit.
    opacityField_->setInt(100);
    opacityField_->setFrame(true);
    platform::setControlId(*opacityField_, kOpacityFieldId, QString::fromUtf8("透明度"));
    connect(opacityField_, &QLineEdit::textChanged, this, [this] { onOpacityEdited(); });

    blendDrop_ = new QPushButton(this);
    blendDrop_->setIconSize(QSize(10, 10));
    platform::setControlId(*blendDrop_, kBlendId, QString::fromUtf8("合成方法"));
    connect(blendDrop_, &QPushButton::clicked, this, [this] { dropBlendMenu(); });

    adjustment_ = new QPushButton(this);
    adjustment_->setIconSize(QSize(24, 11));
    platform::setControlId(*adjustment_, kAdjustmentId, QString::fromUtf8("ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ設定"));
    connect(adjustment_, &QPushButton::clicked, this, [this] { editAdjustmentLayer(); });

    // The display shares its control id with the small drop button, and a click on either opens
    // the same menu.
    blendDisplay_ = new CRopButton(this);
    blendDisplay_->setGeometry(7, 2, 53, 18);
    platform::setControlId(*blendDisplay_, kBlendId, QString::fromUtf8("合成方法"));
    connect(blendDisplay_, &CRopButton::clicked, this, [this] { dropBlendMenu(); });

    for (QWidget*& indicator : indicators_) {
        indicator = new QWidget(this);
        indicator->setAutoFillBackground(true);
        QPalette palette = indicator->palette();
        palette.setColor(QPalette::Window, Qt::black);
        indicator->setPalette(palette);
        indicator->resize(10, 10);
        indicator->hide();
    }
    for (QWidget* w : {static_cast<QWidget*>(nameField_), static_cast<QWidget*>(slider_),
                       static_cast<QWidget*>(opacityField_), static_cast<QWidget*>(blendDrop_),
                       static_cast<QWidget*>(adjustment_), static_cast<QWidget*>(blendDisplay_)})
        w->setFont(font());
    // The controls stay hidden until a row is selected.
    hideRowControls();
}

JQ::FBitmap* CEleLayerView::childAt(const JQ::FBitmap* folder, int32_t index) {
    if (!folder || index < 0 || index >= folder->childCount()) return nullptr;
    return folder->child(index);
}

int32_t CEleLayerView::childCount(const JQ::FBitmap* folder) {
    return folder ? folder->childCount() : 0;
}

int CEleLayerView::blendMenuIndex(const JQ::FBitmap* layer) {
    // Layers without a blend mode answer 0, the same position as the first mode in the menu.
    return layerViewIsPixelLayer(layer) ? blendMenuIndexOfCode(layer->composeMode) : 0;
}

// --- the document and the current row ---

void CEleLayerView::setDocument(ZudDocImageState* document) {
    if (document == document_) return;
    if (document_) {
        // The old document gets its scroll position back and loses its icons while document_ still
        // points at it.
        document_->layerBookTopRow = top_;
        if (document_->root) releaseIcons(document_->root.get());
        icons_.clear();
    }
    document_ = document;
    // The remembered layer belongs to the old document's tree and must not be matched against the
    // new one.
    leftAsCurrent_ = nullptr;
    hideRowControls();
    if (document) {
        folder_ = document->folder;
        document->selectLayer(-1, -1);
        current_ = document->currentLayer;
        top_ = document->layerBookTopRow;
        if (folder_) {
            placeRowControls();
            loadRowControls();
            showRowControls();
        }
        const auto& referenceOf = bookPageHost().referenceLayerOf;
        reference_ = referenceOf ? referenceOf(*document) : nullptr;
    } else {
        folder_ = nullptr;
        current_ = 0;
        top_ = 0;
        reference_ = nullptr;
    }
    // The reference is handed on even when it is null, so the previous document's layer does not
    // remain in use.
    if (const auto& give = bookPageHost().setReferenceForAll) give(reference_);
    update();
    page_.refreshPage();
    showChannelLayer(document_, current_);
}

// Selects a row and reloads its controls even when the index has not changed, which setCurrentRow
// does not do. Tree events rely on this, because the same index may now stand for another layer.
void CEleLayerView::selectRow(int32_t index) {
    if (!folder_) {
        hideRowControls();
        update();
        return;
    }
    // Only the upper end is limited: with 3 children an index of 5 becomes 2, and an empty folder
    // gives -1.
    index = std::min(index, count() - 1);
    hideRowControls();
    current_ = index;
    update();
    placeRowControls();
    loadRowControls();
    showRowControls();
    if (document_) document_->selectLayer(index, 0);
    showChannelLayer(document_, index);
}

void CEleLayerView::setCurrentRow(int32_t index) {
    // An unchanged index returns here, so callers that need a reload must use selectRow or reset
    // current_ first.
    if (index == current_) return;
    const int32_t old = current_;
    hideRowControls();
    current_ = index;
    // Both rows are repainted, the old one to lose its highlight and the new one to gain it.
    repaintRowOf(old);
    repaintRowOf(index);
    placeRowControls();
    loadRowControls();
    showRowControls();
    if (document_) document_->selectLayer(index, 0);
    showChannelLayer(document_, index);
    BookPage::giveFocusBack();
    refreshCaption();
}

void CEleLayerView::openFolder(JQ::FBitmap* folder, JQ::FBitmap* layer) {
    if (!document_ || !folder ||
        (folder->kind() != JQ::kindGroup && folder->kind() != JQ::kindRoot))
        return;
    folder_ = folder;
    document_->setCurrentFolder(folder);
    top_ = 0;
    // No valid row equals -1, so setCurrentRow does not take the new index for the current one.
    // Going from row 2 of one folder to row 2 of another would otherwise change nothing.
    current_ = -1;
    int32_t index = layer ? layerViewIndexIn(folder, layer) : -1;
    // Without a layer, or with one that is not in this folder, the last child is chosen.
    if (index < 0) index = folder->childCount() - 1;
    update();
    setCurrentRow(index);
}

void CEleLayerView::setTopRow(int32_t top) {
    if (top == top_) return;
    // The controls only move with their row. The current layer stays the same, so their contents
    // are not loaded again.
    hideRowControls();
    top_ = top;
    update();
    placeRowControls();
    showRowControls();
}

// --- in-row controls ---

void CEleLayerView::hideRowControls() {
    for (QWidget* w : {static_cast<QWidget*>(nameField_), static_cast<QWidget*>(slider_),
                       static_cast<QWidget*>(opacityField_), static_cast<QWidget*>(blendDrop_),
                       static_cast<QWidget*>(adjustment_), static_cast<QWidget*>(blendDisplay_)})
        if (w) w->hide();
}

void CEleLayerView::placeRowControls() {
    if (!nameField_) return;
    // The position depends on current_, top_ and the number of children, so the controls must be
    // placed again after a change to any of them.
    const int y = indexToRow(current_, top_, count()) * kRowHeight;
    const JQ::FBitmap* layer = currentLayer();
    const bool pixel = layerViewIsPixelLayer(layer);
    const bool adjustment = layer && !pixel && !layerViewIsFolder(layer);
    // A control that does not suit the layer is parked at kHiddenControlY, and showRowControls
    // reads that position as "do not show". An adjustment layer has its settings button in place
    // of the name, a pixel layer has the name and the blend controls, and a folder has the name
    // without them.
    nameField_->setGeometry(59, adjustment ? kHiddenControlY : y + 4, 128, 16);
    blendDisplay_->setGeometry(60, pixel ? y + 22 : kHiddenControlY, 64, 12);
    blendDrop_->setGeometry(125, pixel ? y + 22 : kHiddenControlY, 13, 13);
    adjustment_->setGeometry(60, adjustment ? y + 18 : kHiddenControlY, 76, 17);
    slider_->setGeometry(136, y + 23, 69, 15);
    opacityField_->setGeometry(189, y + 4, 25, 16);
}

void CEleLayerView::showRowControls() {
    if (!nameField_ || !folder_) return;
    for (QWidget* w : {static_cast<QWidget*>(nameField_), static_cast<QWidget*>(slider_),
                       static_cast<QWidget*>(opacityField_), static_cast<QWidget*>(blendDrop_),
                       static_cast<QWidget*>(adjustment_), static_cast<QWidget*>(blendDisplay_)})
        w->setVisible(w->y() != kHiddenControlY);
}

void CEleLayerView::refreshRowControls() {
    hideRowControls();
    update();
    placeRowControls();
    loadRowControls();
    showRowControls();
}

void CEleLayerView::loadRowControls() {
    if (!nameField_) return;
    const JQ::FBitmap* layer = currentLayer();
    if (!layer) return;
    // Setting the texts fires the same signals as typing. Without the flag the loaded percent
    // would be written back, and a 16-bit opacity does not survive a trip through a whole percent.
    loading_ = true;
    nameField_->setText(QString::fromUtf8(layer->name.c_str()));
    const int32_t percent = layerrows::percentOfOpacity(layer->opacity);
    opacityField_->setInt(percent);
    slider_->value[0] = percent;
    slider_->update();
    blendDisplay_->rowIndex = blendMenuIndex(layer);
    blendDisplay_->update();
    loading_ = false;
}

void CEleLayerView::onNameEdited() {
    if (loading_) return;
    JQ::FBitmap* layer = currentLayer();
    if (!layer) return;
    // The old name is copied before setName replaces it. The comparison below uses the name the
    // layer then holds, so a change that leaves it the same does not mark the document.
    const std::string before = layer->name.c_str();
    layer->setName(JQ::String(nameField_->text().toUtf8().constData()));
    // The name is kept in the document's file but leaves no undo step.
    if (before != layer->name.c_str() && document_) document_->setModifiedFlag();
    page_.refreshPage();
}

// Both ways of changing the opacity end here: typing directly, and dragging through onNotify,
// which sets the field's text. After a drag the slider already has the value and is not redrawn
// again.
void CEleLayerView::onOpacityEdited() {
    if (loading_) return;
    const int32_t percent = layerrows::parsePercent(opacityField_->text().toStdString());
    if (slider_->value[0] != percent) {
        slider_->value[0] = percent;
        slider_->update();
    }
    if (JQ::FBitmap* layer = currentLayer()) {
        const uint16_t opacity = layerrows::opacityOfPercent(percent);
        // The comparison has to come before setOpacity, while the layer still holds the old value.
        if (opacity != layer->opacity && document_) document_->setModifiedFlag();
        layer->setOpacity(opacity);
    }
    opacityField_->update();
}

void CEleLayerView::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (id != kSliderId || hdr.code == FCustomSimpleSlider::kPaintRamp || !folder_) return;
    // The kind is checked before the header is read as a slider record.
    if (hdr.kind != platform::NotifyKind::Slider) return;
    const auto& record = platform::notifyRecord<platform::SliderNotify>(hdr);
    // Only the field is set here. Its textChanged signal leads to onOpacityEdited, which stores
    // the value in the layer.
    opacityField_->setInt(record.value[0]);
}

// --- blend modes and adjustment layers ---

void CEleLayerView::dropBlendMenu() {
    if (!layerViewIsPixelLayer(currentLayer())) return;
    // The old menu is deleted from the event loop, so it is not destroyed while one of its own
    // actions is still being handled.
    if (blendMenu_) blendMenu_->deleteLater();
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(kBlendMenuId));
    for (const BlendModeEntry& mode : blendModes()) {
        QAction* action = menu->addAction(QString::fromUtf8(mode.text));
        platform::setControlId(*action, mode.command);
        const uint32_t command = mode.command;
        platform::onMenuCommand(*action, *this, [this, command] { runBlendCommand(command); });
    }
    // The drop button stands at x 125, so an offset of -67 opens the menu at x 58, just left of
    // the mode display at 60, and one pixel below the button.
    blendMenu_ = platform::popupMenu(
        std::move(menu), blendDrop_->mapToGlobal(QPoint(-67, blendDrop_->height() + 1)));
}

void CEleLayerView::runBlendCommand(uint32_t command) {
    const BlendModeEntry* mode = blendModeOfCommand(command);
    JQ::FBitmap* layer = currentLayer();
    if (!mode || !layer) return;
    // The document is marked only for a real change, so the test must come before the new mode is
    // set.
    if (mode->code != layer->composeMode && document_) document_->setModifiedFlag();
    layer->setComposeMode(mode->code);
    if (blendDisplay_) {
        blendDisplay_->rowIndex = blendMenuIndex(layer);
        blendDisplay_->update();
    }
    update();
}

void CEleLayerView::editAdjustmentLayer() {
    JQ::FBitmap* layer = currentLayer();
    // The same test as in placeRowControls decides which layers have settings to edit.
    if (!layer || !document_ || layerViewIsPixelLayer(layer) || layerViewIsFolder(layer)) return;
    if (const auto& edit = bookPageHost().editAdjustmentLayer) edit(*document_, *layer);
}

// --- tree events ---

void CEleLayerView::onChildAppended(JQ::FBitmap* folder) {
    if (!folder || folder != folder_) return;
    becomeCurrentIfBack(count() - 1);
    update();
    // While a removal is waiting for its refresh, the selection is left to updateRows, which does
    // it once for all the changes.
    if (!deferredRefresh_) selectRow(current_);
    page_.refreshPage();
    refreshCaption();
}

void CEleLayerView::onChildInserted(JQ::FBitmap* folder, int32_t index) {
    if (!folder || folder != folder_) return;
    // An insertion at or before the current row pushes that layer up by one. With current_ 3 and
    // an insertion at 1 it becomes 4 and still names the same layer.
    if (current_ >= index) ++current_;
    becomeCurrentIfBack(index);
    if (!deferredRefresh_) selectRow(current_);
    page_.refreshPage();
    refreshCaption();
}

// Has to be called while the child is still in its folder: the index, the count and the icon
// release below all work on the list as it was before the removal.
void CEleLayerView::onChildRemoved(JQ::FBitmap* folder, int32_t index) {
    if (!folder) return;
    if (reference_ && layerViewIsBelow(reference_, folder)) {
        reference_ = nullptr;
        if (document_) document_->referenceLayer = nullptr;
        if (const auto& give = bookPageHost().setReferenceForAll) give(nullptr);
    }
    // If the open folder lies inside the changed one, the view first moves up to the changed one.
    // folder_ then equals folder, and the removal is worked out below as for an open folder.
    if (folder_ && layerViewIsBelow(folder_, folder)) openFolder(folder, nullptr);
    if (folder != folder_) return;
    if (index >= 0 && index < count()) {
        // A layer that leaves while it is current is remembered, so that it becomes current again
        // if it is put back, for example when it is moved within the folder. Removing another row
        // forgets it.
        leftAsCurrent_ = index == current_ ? folder->child(index) : nullptr;
        // The icons of the child and everything below it go now, while it can still be reached.
        releaseIcons(folder->child(index));
        const layerrows::RemovalOutcome outcome =
            layerrows::currentAfterRemoval(index, current_, count());
        current_ = outcome.current;
        // The document's index is the same row: it must not name a child that is going away
        // until the idle refresh re-selects it.
        if (document_ && folder == document_->folder) document_->currentLayer = current_;
        using Target = layerrows::RemovalOutcome::Target;
        // The targets child0 and child1 are counted in the list that still contains the leaving
        // child.
        switch (outcome.target) {
            case Target::child0:
                setEngineTarget(0);
                break;
            case Target::child1:
                setEngineTarget(1);
                break;
            case Target::openParent:
                // The document's image is the top of what the book lists: never open above it.
                if (document_ && folder != document_->image && folder->parent)
                    openFolder(folder->parent, nullptr);
                break;
            case Target::unchanged:
                break;
        }
        // The channel page is given no document for now. updateRows gives it the current row
        // again.
        showChannelLayer(nullptr, 0);
    }
    // The selection and the row controls wait for the next updateRows, when the child has left the
    // folder.
    deferredRefresh_ = true;
}

// Restores the row of a layer that was current when it left. The pointer is only compared with the
// child now at the index, and it is forgotten after a match, so it works once.
void CEleLayerView::becomeCurrentIfBack(int32_t index) {
    if (!leftAsCurrent_ || index < 0 || index >= count()) return;
    if (folder_->child(index) != leftAsCurrent_) return;
    leftAsCurrent_ = nullptr;
    current_ = index;
    if (document_) document_->currentLayer = current_;
    // The engine works on the current layer from now on, before the rows' next refresh.
    setEngineTarget(index);
}

// Does one piece of work per call and answers true if there was any: either the waiting refresh or
// the first visible thumbnail that needed rendering. Repeated calls bring all visible rows up to
// date.
bool CEleLayerView::updateRows(int32_t budget) {
    if (deferredRefresh_) {
        deferredRefresh_ = false;
        if (document_) document_->selectLayer(current_, 0);
        showChannelLayer(document_, current_);
        refreshRowControls();
        page_.refreshPage();
        refreshCaption();
        return true;
    }
    const int32_t n = count();
    for (int32_t row = 0;; ++row) {
        const int32_t index = layerrows::rowToIndex(row, top_, n);
        const int y = row * kRowHeight;
        // Rows past the end of the list or below the visible area are not rendered.
        if (index < 0 || y >= height()) break;
        JQ::FBitmap* layer = folder_->child(index);
        JQ::FBitmap::CacheIcon* icon = iconOf(layer);
        if (icon->update(budget) == 0) continue;
        // A budget this large means the thumbnail is to be finished now, so its remaining steps
        // run without returning to the caller.
        if (budget >= BookPage::kOpenBudgetMs)
            while (icon->update(budget) != 0) {
            }
        const bool small = layer->kind() == JQ::kindGroup || layer->kind() == JQ::kindFilter;
        // Only the thumbnail's area is repainted. The sizes must match the 21 and 32 that iconOf
        // uses.
        repaint(small ? QRect(30, y + 10, 21, 21) : QRect(24, y + 3, 32, 32));
        return true;
    }
    return false;
}

// --- thumbnails ---

JQ::FBitmap::CacheIcon* CEleLayerView::iconOf(JQ::FBitmap* layer) {
    // A layer may have views that belong to others, so its views are matched against this list's
    // own icons before a new one is made.
    for (const auto& icon : icons_)
        for (int32_t i = 0; i < layer->views.count; ++i)
            if (layer->views[i] == icon.get()) return icon.get();
    const bool small = layer->kind() == JQ::kindGroup || layer->kind() == JQ::kindFilter;
    auto icon = std::make_unique<JQ::FBitmap::CacheIcon>(layer, small ? 21 : 32, small ? 21 : 32);
    layer->addView(icon.get(), false);
    // Moving the unique_ptr does not move the icon, so the address registered with the layer stays
    // valid.
    icons_.push_back(std::move(icon));
    return icons_.back().get();
}

void CEleLayerView::unregisterIconsOf(JQ::FBitmap& layer) {
    for (auto it = icons_.begin(); it != icons_.end();) {
        // removeView tells whether the icon was registered with this layer. Only then is it
        // destroyed, after the layer has let go of it.
        if (layer.removeView(it->get(), false, false))
            it = icons_.erase(it);
        else
            ++it;
    }
}

void CEleLayerView::releaseIcons(JQ::FBitmap* folder) {
    if (!folder) return;
    // Descends to the deepest children first and then releases the given layer's own icons, so it
    // also serves for a layer without children.
    for (int32_t i = 0; i < folder->childCount(); ++i) releaseIcons(folder->child(i));
    unregisterIconsOf(*folder);
}

// --- helpers ---

void CEleLayerView::repaintRowOf(int32_t index) {
    const int y = indexToRow(index, top_, count()) * kRowHeight;
    // The strip takes in one pixel above and below the row.
    update(QRect(0, y - 1, width(), kRowHeight + 2));
}

void CEleLayerView::setEngineTarget(int32_t index) {
    JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
    // An index outside the folder leaves the engine without a target, because childAt then answers
    // null.
    if (engine) engine->target = childAt(folder_, index);
}

void CEleLayerView::showChannelLayer(ZudDocImageState* document, int32_t index) {
    if (const auto& show = bookPageHost().showChannelLayer) show(document, index);
}

void CEleLayerView::refreshCaption() {
    if (const auto& caption = bookPageHost().refreshCaption) caption();
}

// Keeps the view, the document and the host's other users on the same reference layer. Null clears
// it in all three.
void CEleLayerView::setReferenceLayer(JQ::FBitmap* layer) {
    reference_ = layer;
    if (document_) document_->referenceLayer = layer;
    if (const auto& give = bookPageHost().setReferenceForAll) give(reference_);
    update();
}
