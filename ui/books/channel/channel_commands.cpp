// The workers of the channel book's menu: display masks made, cut, copied, pasted and deleted
// (optionally applied to the layer's transparency), row jumps and the show switch.
#include <QMessageBox>

#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_records.h"
#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/pinsel/actions/aid_document.h"
#include "engine/tree/ops/transfer.h"
#include "ui/books/book_page_host.h"
#include "ui/books/channel/channel_rows.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"

namespace {

// Samples per channel of the document's pixels: 8 or 16.
int32_t channelDocumentBits(const ZudDocImageState* document, const JQ::FBitmap& layer) {
    if (document && document->info.bitsPerChannel == 8) return 8;
    if (document && document->info.bitsPerChannel == 16) return 16;
    return layer.sampleBits(8) == 16 ? 16 : 8;
}

UZudPinsel* channelAdapter() {
    JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
    return dynamic_cast<UZudPinsel*>(engine);
}

}  // namespace

std::unique_ptr<JQ::FBitmap> UZudEleChannel::copyOfChannel(JQ::FBitmap& source) {
    std::unique_ptr<JQ::FBitmap> copy(source.createEmpty(source.width, source.height, source.tag));
    if (!copy) return nullptr;
    copy->setColorValue(source.colorValue);
    copy->copyPixelsFrom(source);
    if (source.opequePlane) {
        JQ::FBitmap& from = *source.opequePlane;
        std::unique_ptr<JQ::FBitmap> opeque(from.createEmpty(from.width, from.height, from.tag));
        if (opeque) {
            opeque->copyPixelsFrom(from);
            copy->setOpeque(opeque.release(), false);
        }
    }
    copy->setOffset(source.offset, false);
    return copy;
}

int UZudEleChannel::newDisplayMask() {
    JQ::FBitmap* layer = rows_->shownLayer();
    ZudDocImageState* document = rows_->document();
    if (!channelrows::isPixelLayer(layer) || layer->mask || !document) return 2;
    layer->newMask(0xFFFF, channelDocumentBits(document, *layer));
    if (!layer->mask) return 2;
    rows_->selectRow(channelrows::channelCount(layer) - 1);
    rows_->update();
    refreshPage();
    document->undo.push(std::make_unique<UZudUndoMaskAdd>(layer));
    return 1;
}

int UZudEleChannel::copyChannel() {
    JQ::FBitmap* channel = rows_->currentChannel();
    if (!channel) return 2;
    std::unique_ptr<JQ::FBitmap> copy = copyOfChannel(*channel);
    if (!copy) return 2;
    clip_ = std::move(copy);
    return 1;
}

int UZudEleChannel::cutMask() {
    JQ::FBitmap* layer = rows_->shownLayer();
    if (!channelrows::menuStateFor(layer, rows_->currentRow(), clip_ != nullptr).cut) return 2;
    std::unique_ptr<JQ::FBitmap> copy = copyOfChannel(*layer->mask);
    if (!copy || deleteMask() != 1) return 2;
    clip_ = std::move(copy);
    return 1;
}

int UZudEleChannel::pasteMask() {
    JQ::FBitmap* layer = rows_->shownLayer();
    ZudDocImageState* document = rows_->document();
    if (!channelrows::isPixelLayer(layer) || !clip_ || !document) return 2;
    // A mask the paste replaces is kept by the same undo step, so undo brings it back.
    auto group = std::make_unique<UZudUndoArray>();
    if (JQ::FBitmap* old = layer->mask) {
        rows_->onMaskDetached(layer, channelrows::channelCount(layer) - 1);
        layer->setMask(nullptr, true);
        group->append(std::make_unique<UZudUndoMaskDel>(layer, old));
    }
    layer->newMask(0xFFFF, channelDocumentBits(document, *layer));
    if (!layer->mask) {
        if (group->childCount() != 0) group->undo();
        return 2;
    }
    rows_->selectRow(channelrows::channelCount(layer) - 1);
    rows_->update();
    refreshPage();
    group->append(std::make_unique<UZudUndoMaskAdd>(layer));
    if (group->childCount() == 1) {
        document->undo.push(std::make_unique<UZudUndoMaskAdd>(layer));
    } else {
        document->undo.push(std::move(group));
    }
    JQ::transferFrom(*layer->mask, JQ::kBlendNormal, *clip_, {}, false, true, 0, nullptr);
    return 1;
}

UZudEleChannel::ApplyAnswer UZudEleChannel::ask() {
    if (askApplyMask) return askApplyMask();
    const auto button = QMessageBox::question(
        nullptr, QString(), QString::fromUtf8("ﾚｲﾔを削除するまえにﾏｽｸの適用を行いますか？"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        // Return applies the mask first: what the layer shows stays as it is.
        QMessageBox::Yes);
    if (button == QMessageBox::Yes) return ApplyAnswer::yes;
    if (button == QMessageBox::No) return ApplyAnswer::no;
    return ApplyAnswer::cancel;
}

int UZudEleChannel::deleteMask() {
    JQ::FBitmap* layer = rows_->shownLayer();
    ZudDocImageState* document = rows_->document();
    if (!document || !channelrows::menuStateFor(layer, rows_->currentRow(), false).cut) return 2;
    const int32_t n = channelrows::channelCount(layer);
    const ApplyAnswer answer = ask();
    if (answer == ApplyAnswer::cancel) return 0;
    rows_->selectRow(0);
    rows_->onMaskDetached(layer, n - 1);
    JQ::FBitmap* mask = layer->mask;
    UZudPinsel* adapter = channelAdapter();
    if (answer == ApplyAnswer::no) {
        layer->setMask(nullptr, true);
        auto record = std::make_unique<UZudUndoMaskDel>(layer, mask);
        if (adapter)
            adapter->addUndo(document, std::move(record));
        else
            document->undo.push(std::move(record));
    } else {
        applyMaskToTransparency(*layer, mask);
    }
    rows_->update();
    refreshPage();
    return 1;
}

void UZudEleChannel::applyMaskToTransparency(JQ::FBitmap& layer, JQ::FBitmap* mask) {
    ZudDocImageState* document = rows_->document();
    UZudPinsel* adapter = channelAdapter();
    // Without the application's engine the transfer keeps no undo of its own; the group below
    // still restores the mask and drops a plane the step made.
    auto fallback = std::make_unique<UZudUndoArray>();
    const auto add = [&](std::unique_ptr<UZudUndoBase> record) {
        if (adapter)
            adapter->addUndo(document, std::move(record));
        else
            fallback->append(std::move(record));
    };
    const auto combine = [&](int32_t mode) {
        if (adapter)
            adapter->runAid(
                std::make_unique<JQ::Pinsel::AidCalcROP>(document, mode, mask, layer.opequePlane)
                    .release(),
                0);
        else
            JQ::transferFrom(*layer.opequePlane, mode, *mask, {}, false, true, 0, nullptr);
    };
    if (adapter) adapter->groupUndo(document, true);
    const bool hadOpeque = layer.opequePlane != nullptr;
    if (!hadOpeque) {
        layer.newOpeque(0, channelDocumentBits(document, layer));
        add(std::make_unique<UZudUndoOpequeAdd>(&layer));
    }
    if (layer.opequePlane) combine(hadOpeque ? 2 : 1);
    layer.setMask(nullptr, true);
    add(std::make_unique<UZudUndoMaskDel>(&layer, mask));
    if (adapter)
        adapter->groupUndo(document, false);
    else
        document->undo.push(std::move(fallback));
    if (!hadOpeque)
        if (const auto& caption = bookPageHost().refreshCaption) caption();
}

int UZudEleChannel::jump(int32_t delta) {
    const int32_t n = rows_->channelCount();
    const int32_t row = rows_->currentRow() + delta;
    if (n == 0 || row < 0 || row >= n) return 2;
    rows_->selectRow(row);
    return 1;
}

int UZudEleChannel::toggleShown() {
    if (!rows_->currentChannel()) return 2;
    const int32_t row = rows_->currentRow();
    rows_->toggleVisibility(row);
    rows_->reapplyTarget();
    return 1;
}
