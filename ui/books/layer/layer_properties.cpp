// The layer book's properties command: the dialog filled from the current layer (or a replayed
// block), then the confirmed changes applied as one undo step.

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_records.h"
#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "engine/tree/ops/transfer.h"
#include "ui/books/book_page_host.h"
#include "ui/books/layer/ele_layer_stat_dlg.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/layer_stat_apply.h"
#include "ui/books/layer/uzud_ele_layer.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

bool layerPropsIsPixelLayer(const JQ::FBitmap& layer) {
    return layer.kind() == JQ::kindRGB || layer.kind() == JQ::kindCMYK;
}

// The layer of the requested kind that replaces c, or null when c already has that kind: c's
// size, colour model and name, the document's depth; a background layer starts as the paper.
std::unique_ptr<JQ::FBitmap> layerPropsConverted(const ZudDocImageState& doc, JQ::FBitmap& c,
                                                 int32_t kind) {
    // A text layer (one with a path) always becomes a plain pixel layer.
    const bool wanted = kind == 1 ? (!c.opequePlane || c.path) : (c.opequePlane || c.path);
    if (!wanted) return nullptr;
    const bool cmyk = c.kind() == JQ::kindCMYK;
    const int32_t bits = doc.info.bitsPerChannel == 16 ? 16 : 8;
    std::unique_ptr<JQ::FBitmap> layer =
        cmyk ? createCmykLayer(c.width, c.height, kind == 1, false, bits)
             : createRgbLayer(c.width, c.height, kind == 1, false, bits);
    if (!layer) return nullptr;
    if (kind == 0) {
        const ColorSpec& paper = doc.info.paperColor;
        JQ::PixVec colour;
        const auto level = [](int32_t v) { return uint16_t(std::clamp(v, 0, 0xFFFF)); };
        if (cmyk) {
            for (int32_t v : {paper.cyan, paper.magenta, paper.yellow, paper.black})
                colour.add(level(v));
        } else {
            for (int32_t v : {paper.red, paper.green, paper.blue}) colour.add(level(v));
        }
        layer->fill(colour, 0);
    }
    layer->setName(c.name);
    // The source is drawn at the target's origin: place it there for the duration.
    const IntPoint kept = c.offset;
    c.setOffset({0, 0}, false);
    try {
        JQ::composeFrom(*layer, JQ::kBlendNormal, c, kind == 1);
    } catch (...) {
        c.setOffset(kept, false);
        throw;
    }
    c.setOffset(kept, false);
    layer->setOffset(kept, false);
    return layer;
}

}  // namespace

int32_t UZudEleLayer::editProperties(bool showDialog, bool writeBack, uint8_t* block,
                                     int32_t size) {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* layer = rows_->currentLayer();
    if (!document || !layer) return 2;

    CEleLayerStatDlg dialog(this);
    dialog.setUp(true, true);
    if (block) {
        // A block of another size is refused and the stored record stays.
        if (dialog.loadParams(block, size) && !dialog.record.valid()) return 2;
    } else {
        dialog.fillFrom(*layer);
    }
    if (showDialog) {
        if (dialog.DoModal() != CZudDialog::kIdOk) return 0;
        if (writeBack && block) dialog.saveParams(block, size);
    }
    // The dialog clamps what it reads back; a kept record from elsewhere may still be out of range.
    if (!dialog.record.valid()) return 2;

    JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
    auto* pinsel = dynamic_cast<UZudPinsel*>(engine);
    auto record = std::make_unique<UZudUndoLayerStat>(layer);
    bool converted = false;
    JQ::FBitmap* folder = rows_->shownFolder();
    const int32_t index = rows_->currentIndex();
    if (dialog.record.applyKind && pinsel && folder && layerPropsIsPixelLayer(*layer)) {
        if (std::unique_ptr<JQ::FBitmap> replacement =
                layerPropsConverted(*document, *layer, dialog.record.kind)) {
            // The insertion and the removal are the command's one undo step.
            pinsel->groupUndo(document, true);
            JQ::FBitmap* added = replacement.get();
            pinsel->runAid(
                new JQ::Pinsel::AidTreeIns(document, folder, replacement.release(), index), 0);
            pinsel->runAid(new JQ::Pinsel::AidTreeDel(document, folder, index + 1), 0);
            layer = added;
            converted = true;
            rows_->selectRow(index);
            refreshPage();
            if (bookPageHost().refreshCaption) bookPageHost().refreshCaption();
        }
    }
    const bool changed = applyLayerStat(dialog.record, *layer);
    if (converted) {
        // Undoing the group takes the new layer out whatever its attributes: no record for them.
        pinsel->groupUndo(document, false);
    } else if (changed) {
        if (pinsel)
            pinsel->addUndo(document, std::move(record));
        else
            document->setModifiedFlag();
    }
    rows_->loadRowControls();
    rows_->update();
    if (docHost().isRecording && docHost().isRecording() && docHost().appendRecorderStep) {
        std::array<uint8_t, LayerStatRecord::kSize> step{};
        dialog.saveParams(step.data(), int32_t(step.size()));
        docHost().appendRecorderStep(layermenu::codeOf(layermenu::kProperties), step.data(),
                                     int32_t(step.size()));
    }
    return 1;
}
