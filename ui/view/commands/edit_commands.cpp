// The Edit and Select menus of the image view.
#include <array>

#include "app/dialog_params/color_area_to_selection_params.h"
#include "app/dialog_params/edit_draw_edge_dlg_params.h"
#include "app/dialog_params/edit_paint_dlg_params.h"
#include "app/dialog_params/select_edge_dlg_params.h"
#include "app/dialog_params/select_extend_dlg_params.h"
#include "app/dialog_params/select_mat_dlg_params.h"
#include "app/dialog_params/select_shade_off_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "engine/pinsel/actions/availability.h"
#include "ui/view/commands/clipboard_workers.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_load_selection.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/commands/fill_workers.h"
#include "ui/view/commands/select_color_range.h"
#include "ui/view/commands/select_matting.h"
#include "ui/view/commands/select_to_layer.h"
#include "ui/view/commands/select_workers.h"
#include "ui/view/commands/undo_workers.h"
#include "ui/view/commands/view_command_table.h"
#include "ui/view/zud_view.h"

namespace {

namespace JP = JQ::Pinsel;
using EngineTest = bool (*)(JP::Engine&);
using PlainWorker = int (*)(CZudView&);
using DialogWorker = int (*)(CZudView&, const ViewWorkerCall&);

// Adapts a test on the engine to a row's test on the view. Only the function pointer is captured;
// the engine is fetched from the view at each call, so one row serves every view.
std::function<bool(CZudView&)> engineTest(EngineTest test) {
    return [test](CZudView& view) { return test(commandEngine(view)); };
}

// Greyed until the dialog's runner is registered.
std::function<bool(CZudView&)> withDialog(EngineTest test, int32_t templateId) {
    return [test, templateId](CZudView& view) {
        // The runner is looked up each time the row is tested, not when the table is built, so a
        // dialog registered after the static rows exist still enables its command. Without a
        // runner the engine test is not reached.
        return hasViewDialogRunner(templateId) && test(commandEngine(view));
    };
}

// Drops the ViewWorkerCall, so the dialog flag, the block and the store flag have no effect on a
// plain worker. A worker that needs one of them has to go through dialogRow or a row built by
// hand.
std::function<int(CZudView&, const ViewWorkerCall&)> plain(PlainWorker worker) {
    return [worker](CZudView& view, const ViewWorkerCall&) { return worker(view); };
}

// Row for a worker that needs the view alone. handlerRecords keeps the default of ViewCommandRow,
// unlike in dialogRow.
ViewCommandRow plainRow(uint32_t id, int32_t code, std::function<bool(CZudView&)> enabled,
                        PlainWorker worker) {
    ViewCommandRow row;
    row.id = id;
    row.code = code;
    row.enabled = std::move(enabled);
    row.worker = plain(worker);
    return row;
}

// Row for a worker that takes the whole call, with its dialog flag and block.
ViewCommandRow dialogRow(uint32_t id, int32_t code, std::function<bool(CZudView&)> enabled,
                         DialogWorker worker) {
    ViewCommandRow row;
    row.id = id;
    row.code = code;
    row.enabled = std::move(enabled);
    row.worker = worker;
    // The command handler must not record these rows itself: Fill again, for one, runs as 33107
    // but is recorded as 33106, the command id its worker sets.
    row.handlerRecords = false;
    return row;
}

// Built by hand because neither helper fits: plainRow would drop the call, whose block carries the
// path, and dialogRow would clear handlerRecords, while this command is recorded by the handler.
ViewCommandRow loadIntoSelectionRow() {
    ViewCommandRow row;
    row.id = 33004;
    row.code = 118;
    row.enabled = canLoadIntoSelection;
    row.worker = loadIntoSelectionWorker;
    return row;
}

// Fixes the second argument of canPaste so that the test fits EngineTest, which takes the engine
// alone. Both the paste row and the paste-into-selection row use it.
bool pasteHere(JP::Engine& engine) {
    return JP::canPaste(engine, true);
}

// A member function does not convert to the plain function pointer of EngineTest, hence this
// wrapper.
bool engineHasTarget(JP::Engine& engine) {
    return engine.hasTarget();
}

bool canFillEngine(JP::Engine& engine) {
    return JP::canFillTarget(engine);
}

// The size has to follow the list, here and in editCommandRows. A row too many does not compile,
// but a row too few compiles and leaves a default row with id and worker unset by this table.
std::array<ViewCommandRow, 29> makeEditCommandRows() {
    // Worker lambdas in these rows must stay without captures, since plainRow and dialogRow take
    // function pointers. The enabled tests are std::function and may capture.
    return {{
        plainRow(57643, 200, canUndoCommand, undoWorker),
        plainRow(57644, 201, canRedoCommand, redoWorker),
        plainRow(57635, 202, engineTest(JP::canCut), cutWorker),
        plainRow(57634, 203, engineTest(JP::canCopy), copyWorker),
        plainRow(57637, 204, engineTest(pasteHere),
                 [](CZudView& v) { return pasteWorker(v, false); }),
        plainRow(
            33103, 226,
            [](CZudView& v) { return !pathToolCurrent() && pasteHere(commandEngine(v)); },
            [](CZudView& v) { return pasteWorker(v, true); }),
        plainRow(33102, 206, canPasteIntoNewLayer, pasteIntoNewLayerWorker),
        plainRow(57632, 207, engineTest(JP::canClear), clearWorker),
        plainRow(33104, 208, engineTest(JP::canDuplicate), duplicateWorker),
        // its dialog is the library's open dialog; the handler records the id alone
        loadIntoSelectionRow(),
        dialogRow(kFillCommandId, 210, withDialog(canFillEngine, EditPaintDlgParams::kTemplateId),
                  fillWorker),
        // the last confirmed fill without the dialog, recorded as a fill; enabled as Fill is,
        // since no fill can be confirmed before the fill dialog exists
        dialogRow(33107, 227, withDialog(canFillEngine, EditPaintDlgParams::kTemplateId),
                  [](CZudView& v, const ViewWorkerCall&) {
                      // The caller's own call is ignored and a fresh one passed on, so no block
                      // from outside replaces the last confirmed settings.
                      ViewWorkerCall again;
                      again.showDialog = false;
                      return fillWorker(v, again);
                  }),
        dialogRow(kDrawBorderCommandId, 211,
                  withDialog(JP::canSelectionOp, EditDrawEdgeDlgParams::kTemplateId),
                  drawBorderWorker),
        plainRow(33501, 600, engineTest(JP::canSelectAll), selectAllWorker),
        plainRow(33502, 601, engineTest(JP::canSelectionOpOrPath), deselectWorker),
        plainRow(33504, 602, engineTest(JP::canSelectionOp), invertSelectionWorker),
        dialogRow(33505, 603, withDialog(engineHasTarget, ColorAreaToSelectionParams::kTemplateId),
                  colorRangeWorker),
        plainRow(33506, 605, engineTest(JP::canSelectionOp), growSelectionWorker),
        plainRow(33507, 606, engineTest(JP::canSelectionOp), similarColourWorker),
        plainRow(33508, 607, engineTest(JP::canToFloat), selectionToFloatWorker),
        plainRow(33509, 608, engineTest(JP::canToFloatAsView), selectionToPiercedFloatWorker),
        plainRow(33510, 609, engineTest(JP::hasFloats), floatToSelectionWorker),
        dialogRow(33511, 610, withDialog(JP::canSelectionOp, SelectShadeOffParams::kTemplateId),
                  featherWorker),
        dialogRow(33512, 611, withDialog(JP::canSelectionOp, SelectEdgeDlgParams::kTemplateId),
                  selectionBorderWorker),
        dialogRow(33513, 612, withDialog(JP::canSelectionOp, SelectExtendDlgParams::kTemplateId),
                  [](CZudView& v, const ViewWorkerCall& c) {
                      // Extending and shrinking share one worker and differ in its last argument:
                      // false here, true in row 33514. That row also waits for the runner of the
                      // shrink template, so each of the two can be greyed on its own.
                      return extendSelectionWorker(v, c, false);
                  }),
        dialogRow(
            33514, 613, withDialog(JP::canSelectionOp, SelectExtendDlgParams::kShrinkTemplateId),
            [](CZudView& v, const ViewWorkerCall& c) { return extendSelectionWorker(v, c, true); }),
        dialogRow(33515, 614, withDialog(JP::hasFloats, SelectMatDlgParams::kTemplateId),
                  mattingWorker),
        plainRow(33516, 615, canSelectionToNewLayer, selectionToNewLayerWorker),
        plainRow(33517, 617, canSelectionToMask, selectionToMaskWorker),
    }};
}

}  // namespace

std::span<const ViewCommandRow> editCommandRows() {
    // Built once, on the first call, and kept until the program ends. The returned span points
    // into this array, so a non-static one would leave callers with a dangling view.
    static const std::array<ViewCommandRow, 29> rows = makeEditCommandRows();
    return rows;
}
