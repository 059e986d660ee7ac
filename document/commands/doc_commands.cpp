/*
 * Joins the document's menu items and the recorder's playback to the same worker functions. A
 * table gives each command its menu id, recorder code, worker and tests: bindDocCommands hangs
 * handlers on the ids, and runDocMacroCommand looks rows up by code. A worker's answer decides
 * whether the menu handler records the step, while playback hands the answer back to its caller.
 * Some file commands bypass the table during playback, and the properties dialog is bound apart
 * from it.
 */
#include "document/commands/doc_commands.h"

#include <array>

#include "document/commands/command_answer.h"
#include "document/commands/doc_canvas_commands.h"
#include "document/commands/doc_command_ids.h"
#include "document/commands/doc_command_support.h"
#include "document/commands/doc_convert_commands.h"
#include "document/commands/doc_file_commands.h"
#include "document/commands/doc_layer_load.h"
#include "document/commands/doc_page_commands.h"
#include "document/commands/doc_selection_restore.h"
#include "document/commands/doc_size_commands.h"
#include "document/commands/doc_turn_commands.h"
#include "document/commands/doc_worker_call.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/pinsel/engine.h"

namespace {

using DocWorker = int (*)(CZudDoc&, const DocWorkerCall&);
using DocTest = bool (*)(CZudDoc&);

// The two numbers serve different callers: trimming has menu id 33112 and recorder code 218, and
// both reach runTrimMargins. Workers and tests are plain function pointers, so a lambda in a row
// cannot capture anything.
struct DocCommandRow {
    uint32_t id;
    int32_t code;  // recorder code of the step
    DocWorker run;
    DocTest enabled;
    DocTest ticked;       // null: the item carries no tick
    bool handlerRecords;  // a step without parameters, recorded by the handler after success
};

bool imageCommandReady(CZudDoc& doc) {
    return docViewReady(doc) && engineHasDocument();
}

bool isSixteenBits(CZudDoc& doc) {
    return doc.state.info.bitsPerChannel == 16;
}
// Any depth but 16 counts as eight bits, so one of the two depth items is ticked whatever the
// document holds.
bool isEightBits(CZudDoc& doc) {
    return !isSixteenBits(doc);
}
bool isCmyk(CZudDoc& doc) {
    return doc.state.info.colorMode == 1;
}
bool isRgb(CZudDoc& doc) {
    return !isCmyk(doc);
}

// A conversion to what the document already is does nothing: its item stays ticked and greyed.
template <DocTest Already>
bool conversionReady(CZudDoc& doc) {
    // A 16-bit document greys its 16-bit item and leaves the 8-bit one open. Already is the same
    // test the row uses for its tick, so the two cannot disagree.
    return docViewReady(doc) && !Already(doc);
}

bool restoreSelectionReady(CZudDoc& doc) {
    if (!docViewReady(doc) || !doc.state.savedSelection) return false;
    // Without a tool callback the id is 0, which matches neither blocking tool, so the selection
    // can still come back.
    const int32_t tool = docHost().currentToolId ? docHost().currentToolId() : 0;
    return tool != kToolBlockingRestoreA && tool != kToolBlockingRestoreB;
}

bool deleteOutsideReady(CZudDoc& doc) {
    JQ::Pinsel::Engine* engine = docEngine();
    // The null test must stay ahead of canSelectionOpOrPath, which takes the engine by reference.
    return docViewReady(doc) && engine && JQ::Pinsel::canSelectionOpOrPath(*engine);
}

int revertWorker(CZudDoc& doc, const DocWorkerCall&) {
    // Names the running command while revert works; it is back at 0 before the menu handler
    // records the step.
    currentMenuCommand() = kCmdRevert;
    const int answer = doc.revert();
    currentMenuCommand() = 0;
    return answer;
}

int layerLoadWorker(CZudDoc& doc, const DocWorkerCall& call) {
    currentMenuCommand() = kCmdLayerLoad;
    const int answer = runLayerLoad(doc, call);
    currentMenuCommand() = 0;
    return answer;
}

// The array size must match the rows: an extra row does not compile, while a size too large leaves
// zeroed rows whose null enabled test would be called. Rotations are given in clockwise quarter
// turns: right 90 is 1, 180 is 2 and left 90 is 3.
const std::array<DocCommandRow, 18> kDocCommandRows = {{
    {kCmdPageSetup, 112, [](CZudDoc& d, const DocWorkerCall&) { return runPageSetup(d); },
     [](CZudDoc&) { return docHost().runPageSetup != nullptr; }, nullptr, true},
    {kCmdDuplicateDocument, 209,
     [](CZudDoc& d, const DocWorkerCall&) { return runDuplicateDocument(d); },
     [](CZudDoc&) { return docHost().openPendingDocument != nullptr; }, nullptr, true},
    {kCmdImageResolution, 215, runImageResolution,
     [](CZudDoc& d) { return imageCommandReady(d) && docHost().runEditSizeDpiDialog; }, nullptr,
     false},
    {kCmdImageSize, 216, runImageSize,
     [](CZudDoc& d) { return imageCommandReady(d) && docHost().runEditSizeDialog; }, nullptr,
     false},
    {kCmdDeleteOutside, 217, [](CZudDoc& d, const DocWorkerCall&) { return runDeleteOutside(d); },
     deleteOutsideReady, nullptr, true},
    // Whether there is a margin is only known by flattening the picture: see contentReady.
    {kCmdTrimMargins, 218, [](CZudDoc& d, const DocWorkerCall&) { return runTrimMargins(d); },
     docViewReady, nullptr, true},
    {kCmdRotate180, 219, [](CZudDoc& d, const DocWorkerCall&) { return runDocRotate(d, 2); },
     imageCommandReady, nullptr, true},
    {kCmdRotateLeft90, 220, [](CZudDoc& d, const DocWorkerCall&) { return runDocRotate(d, 3); },
     imageCommandReady, nullptr, true},
    {kCmdRotateRight90, 221, [](CZudDoc& d, const DocWorkerCall&) { return runDocRotate(d, 1); },
     imageCommandReady, nullptr, true},
    {kCmdFlipLeftRight, 222,
     [](CZudDoc& d, const DocWorkerCall&) { return runDocFlip(d, false, true); }, imageCommandReady,
     nullptr, true},
    {kCmdFlipTopBottom, 223,
     [](CZudDoc& d, const DocWorkerCall&) { return runDocFlip(d, true, false); }, imageCommandReady,
     nullptr, true},
    {kCmdDepth16, 224, [](CZudDoc& d, const DocWorkerCall&) { return runConvertDepth(d, 16); },
     conversionReady<isSixteenBits>, isSixteenBits, true},
    {kCmdDepth8, 225, [](CZudDoc& d, const DocWorkerCall&) { return runConvertDepth(d, 8); },
     conversionReady<isEightBits>, isEightBits, true},
    {kCmdColorRgb, 228, [](CZudDoc& d, const DocWorkerCall&) { return runConvertColor(d, false); },
     conversionReady<isRgb>, isRgb, true},
    {kCmdColorCmyk, 229, [](CZudDoc& d, const DocWorkerCall&) { return runConvertColor(d, true); },
     conversionReady<isCmyk>, isCmyk, true},
    {kCmdRestoreSelection, 616,
     [](CZudDoc& d, const DocWorkerCall&) { return runRestoreSelection(d); }, restoreSelectionReady,
     nullptr, true},
    {kCmdRevert, 106, revertWorker, [](CZudDoc& d) { return !d.GetPathName().empty(); }, nullptr,
     true},
    {kCmdLayerLoad, 107, layerLoadWorker,
     [](CZudDoc&) { return docHost().chooseLayerFile != nullptr; }, nullptr, false},
}};

}  // namespace

void bindDocCommands(CZudDoc& doc) {
    for (const DocCommandRow& row : kDocCommandRows) {
        // The row is captured by reference, which holds because the table has static storage; a
        // row copied into a loop variable would dangle.
        doc.onCommand(row.id, [&doc, &row](uint32_t) {
            const int answer = row.run(doc, DocWorkerCall{});
            // A cancelled or inapplicable command leaves no recorded step. Trimming a picture
            // without a margin answers kCommandDone, so it is recorded although the picture stays
            // as it is.
            if (row.handlerRecords && answer == kCommandDone)
                doc.recordMenuCommand(static_cast<int32_t>(row.id));
        });
        doc.onUpdate(row.id, [&doc, &row](CCmdUI& ui) {
            // No answer reads the picture's content: a menu opens as fast on any size of
            // picture. 余白を削除 on a picture without a margin does nothing and marks nothing.
            ui.Enable(row.enabled(doc));
            if (row.ticked) ui.SetCheck(row.ticked(doc) ? 1 : 0);
        });
    }
    // Not recorded: the dialog keeps its own changes.
    doc.onCommand(kCmdDocumentProperties, [&doc](uint32_t) {
        if (auto* run = docHost().runDocumentProperties) run(doc);
    });
    doc.onUpdate(kCmdDocumentProperties,
                 [](CCmdUI& ui) { ui.Enable(docHost().runDocumentProperties != nullptr); });
}

int runDocMacroCommand(CZudDoc& doc, int32_t code, bool showDialog, bool store,
                       std::span<uint8_t> block) {
    // These codes have no row in the table, so the lookup below would answer that they do not
    // apply.
    switch (code) {
        case 102:
        case 103:
        case 104:
        case 105:
        case 108:
            return runFileMacroCommand(doc, code, showDialog, store, block);
        default:
            break;
    }
    // Playback does not ask the enabled test, so a worker has to check its own conditions:
    // runDeleteOutside, for instance, answers 2 when there is no selection mask.
    for (const DocCommandRow& row : kDocCommandRows)
        if (row.code == code) return row.run(doc, DocWorkerCall{showDialog, store, block});
    // A code found nowhere answers 2, which ends the playback.
    return kCommandNotApplicable;
}
