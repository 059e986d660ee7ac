// The layer book's properties command: the dialog filled from the current layer (or a replayed
// block), then the confirmed changes applied as one undo step.

#include "books/pages/layer/ele_layer_stat_dlg.h"
#include "books/pages/layer/ele_layer_view.h"
#include "books/pages/layer/layer_stat_apply.h"
#include "books/pages/layer/uzud_ele_layer.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_records.h"
#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"

#include <memory>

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

    // Kind conversion (background <-> transparent) is not done here yet: the kind request is
    // ignored and only the attributes change.
    auto record = std::make_unique<UZudUndoLayerStat>(layer);
    if (applyLayerStat(dialog.record, *layer)) {
        if (auto* pinsel =
                dynamic_cast<UZudPinsel*>(docHost().engine ? docHost().engine() : nullptr))
            pinsel->addUndo(document, std::move(record));
        else
            document->setModifiedFlag();
    }
    rows_->loadRowControls();
    rows_->update();
    return 1;
}
