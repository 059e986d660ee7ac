/*
 * Builds the layer page's controls and keeps them in step with the row view, which holds the
 * document, the current layer and the top row. Data flows outward through refreshPage, which reads
 * the row view and rewrites the scroll bar and the folder list. User input flows back through
 * onScrolled and onFolderChosen into the row view. Both directions touch the same widgets, so
 * filling_ marks the page's own changes and the two handlers ignore them.
 */
#include "ui/books/layer/uzud_ele_layer.h"

#include <QScrollBar>

#include "document/zud_doc_image_state.h"
#include "platform/controls/control_id.h"
#include "ui/books/book_page_host.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_rows.h"
#include "ui/controls/combos/custom_combo_box.h"
#include "ui/controls/menu_button.h"

UZudEleLayer::UZudEleLayer(QWidget* parent) : BookPage(parent, kTemplateId) {
    menuButton_ = new CMenuButton(this);
    menuButton_->setText(QString::fromUtf8("ﾚｲﾔﾌﾞｯｸ"));
    menuButton_->setGeometry(7, 2, 53, 18);
    platform::setControlId(*menuButton_, kMenuButtonId);
    connect(menuButton_, &CMenuButton::clicked, this, [this] {
        const QPoint at = menuButton_->mapToGlobal(QPoint(0, menuButton_->height()));
        // A hook set by the host replaces the page's own menu; either one gets the button's lower
        // left corner in global coordinates.
        if (const auto& popup = bookPageHost().popupLayerMenu)
            popup(*this, at, false);
        else
            popupMenu(at, false);
        giveFocusBack();
    });

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    scrollBar_->setValue(0);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    platform::setControlId(*scrollBar_, kScrollBarId, QString());
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) { onScrolled(v); });

    folderList_ = new CCustomComboBox(this, kFolderListId);
    folderList_->setGeometry(80, 1, 160, 16);
    folderList_->setCurrentIndex(-1);
    folderList_->setEnabled(false);
    platform::setControlId(*folderList_, kFolderListId, QString());

    rows_ = new CEleLayerView(*this, this);
    rows_->createControls();
    applyToolTips();
}

void UZudEleLayer::setDocument(ZudDocImageState* document) {
    rows_->setDocument(document);
}

bool UZudEleLayer::refreshIdle(int32_t budget) {
    return rows_->updateRows(budget);
}

// A 240 x 200 page gives rows of 220 x 176 at y 22 and a bar at x 222. The refresh comes last
// because the scroll range depends on the new row height.
void UZudEleLayer::layoutPage(QSize size) {
    const int cx = size.width();
    const int cy = size.height();
    rows_->setGeometry(0, 22, cx - 20, cy - 24);
    rows_->update();
    scrollBar_->setGeometry(cx - 18, 22, 16, cy - 24);
    refreshPage();
}

void UZudEleLayer::paintEvent(QPaintEvent* event) {
    BookPage::paintEvent(event);
    rows_->update();
}

void UZudEleLayer::refreshPage() {
    const layerrows::ScrollState s = layerrows::scrollStateFor(
        CEleLayerView::childCount(rows_->shownFolder()), rows_->topRow(), rows_->height());
    filling_ = true;
    scrollBar_->setEnabled(s.enabled);
    // When scrolling is disabled, the bar keeps its old range and value.
    if (s.enabled) {
        scrollBar_->setRange(0, s.maximum);
        scrollBar_->setValue(s.position);
    }
    folderList_->clear();
    ZudDocImageState* document = rows_->document();
    if (document && document->image) {
        folderList_->setEnabled(true);
        folderList_->setCurrentIndex(fillLayerList(document->image, rows_->currentLayer(), 0));
    } else {
        folderList_->setCurrentIndex(-1);
        folderList_->setEnabled(false);
    }
    filling_ = false;
}

// A group named "A" at depth 1 gives "  10A"; an RGB or CMYK layer with a path at depth 2 gives "
// 24A".
QString UZudEleLayer::folderListText(const JQ::FBitmap& layer, int depth) {
    int kindDigit = 2;
    switch (layer.kind()) {
        case JQ::kindGroup:
            kindDigit = 0;
            break;
        case JQ::kindRGB:
            kindDigit = layer.path ? 4 : 1;
            break;
        case JQ::kindCMYK:
            kindDigit = layer.path ? 4 : 3;
            break;
        default:
            break;
    }
    return QString::asprintf("%3d%d", depth, kindDigit) + QString::fromUtf8(layer.name.c_str());
}

// Positions count from the start of the whole list, so a recursive result needs no offset. With
// children A and then folder B holding C, the list reads B, C, A, and wanted C answers 1.
int UZudEleLayer::fillLayerList(JQ::FBitmap* group, const JQ::FBitmap* wanted, int depth) {
    int found = -1;
    if (!group) return found;
    for (int32_t i = group->childCount() - 1; i >= 0; --i) {
        JQ::FBitmap* child = group->child(i);
        if (child == wanted) found = folderList_->count();
        folderList_->addItem(folderListText(*child, depth),
                             QVariant::fromValue(reinterpret_cast<quintptr>(child)));
        if (child->kind() == JQ::kindGroup) {
            const int inner = fillLayerList(child, wanted, depth + 1);
            if (inner >= 0) found = inner;
        }
    }
    return found;
}

void UZudEleLayer::onScrolled(int position) {
    if (filling_) return;
    rows_->setTopRow(position);
}

// Opens the folder that holds the chosen layer, not the layer itself. Entries carry raw layer
// pointers, so the list must be refilled after layers leave the tree.
void UZudEleLayer::onFolderChosen(int position) {
    if (filling_ || position < 0) return;
    auto* layer = reinterpret_cast<JQ::FBitmap*>(folderList_->itemData(position).value<quintptr>());
    if (layer && layer->parent) rows_->openFolder(layer->parent, layer);
    giveFocusBack();
}

void UZudEleLayer::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (id == kFolderListId && hdr.code == CCustomComboBox::kSelChangeCode)
        onFolderChosen(folderList_->currentIndex());
}
