/*
 * Both commands gather their values in the same order: the call's block if it has one, otherwise
 * the document's present values, then the dialog's changes. One then scales the image through an
 * engine action and records the old resolution for undo; the other hands a canvas rectangle to the
 * document. The step is recorded even when nothing differs from the document, but a cancelled
 * dialog or a block that does not load ends the command before that.
 */
#include "document/commands/doc_size_commands.h"

#include <array>
#include <memory>

#include "app/dialog_params/edit_size_dpi_params.h"
#include "app/dialog_params/edit_size_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_records.h"
#include "document/commands/command_answer.h"
#include "document/commands/command_wait.h"
#include "document/commands/doc_command_ids.h"
#include "document/commands/doc_command_support.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/pinsel/actions/aid_document.h"
#include "engine/pinsel/engine.h"

namespace {

// The old resolution as one undo record, in the adapter's open group when there is one.
void pushResolutionRecord(ZudDocImageState& state) {
    // The record takes the resolution as it stands now, so it has to be pushed before the new one
    // is assigned.
    auto record = std::make_unique<UZudUndoDpi>(&state, state.resolution);
    if (auto* adapter = dynamic_cast<UZudPinsel*>(docEngine()))
        adapter->addUndo(&state, std::move(record));
    else
        state.undo.push(std::move(record));
}

// The shift of one axis for the anchor's column or row: 0 keeps the start, 1 centres, 2 keeps
// the end (halves truncating towards zero).
int32_t anchorShift(int32_t place, int32_t oldSize, int32_t newSize) {
    // From 100 to 151 pixels, centring gives -51 / 2 = -25 and keeping the end gives -51. A
    // negative shift starts the new canvas before the old one, which adds room on that side.
    if (place == 0) return 0;
    if (place == 1) return (oldSize - newSize) / 2;
    return oldSize - newSize;
}

}  // namespace

int runImageResolution(CZudDoc& doc, const DocWorkerCall& call) {
    if (!engineHasDocument()) return kCommandNotApplicable;
    ZudDocImageState& state = doc.state;
    const int32_t oldWidth = state.getWidth();
    const int32_t oldHeight = state.getHeight();
    EditSizeDpiParams params;
    if (!call.block.empty()) {
        if (!params.loadParams(call.block)) return kCommandNotApplicable;
    } else {
        params.width = oldWidth;
        params.height = oldHeight;
        params.widthUnit = params.heightUnit = 0;
        params.resolution = state.resolution;
        params.keepAspect = 1;
        params.fixedFileSize = 0;
    }
    if (call.showDialog) {
        auto* run = docHost().runEditSizeDpiDialog;
        if (!run || !run(params)) return kCommandCancelled;
    }
    // Only a block of exactly the dialog's size is written back; one of another size stays as it
    // came.
    if (call.store && call.block.size() == static_cast<size_t>(kEditSizeDpiParamSize))
        params.saveParams(call.block);
    // A buffer of its own, so the recorded step holds the confirmed values even when the call's
    // block is empty or not to be written.
    std::array<uint8_t, kEditSizeDpiParamSize> recorded{};
    params.saveParams(recorded);

    const CommandWait wait;
    const bool sizeChanged = params.width != oldWidth || params.height != oldHeight;
    const bool resolutionChanged = params.resolution != state.resolution;
    if (sizeChanged || resolutionChanged) {
        JQ::Pinsel::Engine* engine = docEngine();
        // The half pixel leaves slack for float rounding: 100 to 50 gives 0.505, and 100 times
        // that is 50.5, which still truncates to 50 if the factor comes out slightly low.
        const auto sx = static_cast<float>((params.width + 0.5) / oldWidth);
        const auto sy = static_cast<float>((params.height + 0.5) / oldHeight);
        if (!sizeChanged) {
            pushResolutionRecord(state);
        } else if (!resolutionChanged) {
            engine->runAid(new JQ::Pinsel::AidDocScale(&state, sx, sy), 0);
        } else {
            // The group stands around both the scaling and the resolution record, so the two
            // changes belong together in the undo list.
            DocUndoGroup group(state);
            engine->runAid(new JQ::Pinsel::AidDocScale(&state, sx, sy), 0);
            pushResolutionRecord(state);
        }
        // Assigned only after the record above has read the old value. The info's size is then
        // read back from the state, so it follows what the scaling gave and not what was asked
        // for.
        state.resolution = params.resolution;
        state.info.width = state.getWidth();
        state.info.height = state.getHeight();
        if (sizeChanged)
            if (auto* tell = docHost().tellViews) tell(state, DocViewEvent::imageChanged);
    }
    doc.recordMenuCommand(kCmdImageResolution, recorded.data(), kEditSizeDpiParamSize);
    return kCommandDone;
}

int runImageSize(CZudDoc& doc, const DocWorkerCall& call) {
    ZudDocImageState& state = doc.state;
    const int32_t oldWidth = state.getWidth();
    const int32_t oldHeight = state.getHeight();
    EditSizeParams params;
    if (!call.block.empty()) {
        if (!params.loadParams(call.block)) return kCommandNotApplicable;
    } else {
        params.anchor = 0;
        params.width = oldWidth;
        params.height = oldHeight;
        params.widthUnit = params.heightUnit = 0;
        params.resolution = state.resolution;
    }
    if (call.showDialog) {
        auto* run = docHost().runEditSizeDialog;
        if (!run || !run(params)) return kCommandCancelled;
    }
    if (call.store && call.block.size() == static_cast<size_t>(kEditSizeParamSize))
        params.saveParams(call.block);
    std::array<uint8_t, kEditSizeParamSize> recorded{};
    params.saveParams(recorded);

    if (params.width != oldWidth || params.height != oldHeight) {
        // The anchor counts a grid of three columns row by row: 5 is column 2 and row 1, so the
        // right edge stays and the height is centred.
        const int32_t x = anchorShift(params.anchor % 3, oldWidth, params.width);
        const int32_t y = anchorShift(params.anchor / 3, oldHeight, params.height);
        // The rectangle is in the old canvas's coordinates: 100 by 100 cut to 60 by 60 at anchor 4
        // gives 20, 20, 80, 80.
        doc.resizeCanvas({x, y, x + params.width, y + params.height});
    }
    doc.recordMenuCommand(kCmdImageSize, recorded.data(), kEditSizeParamSize);
    return kCommandDone;
}
