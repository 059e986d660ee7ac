/*
 * Small accessors that give the Edit and Select workers the engine, the current tool, the main
 * window and the book hooks.
 */
#include "ui/view/commands/edit_worker_support.h"

#include "books/pinsel/uzud_pinsel.h"
#include "document/doc_host.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

UZudPinsel& commandEngine(CZudView& view) {
    return view.getPinsel();
}

bool pathToolCurrent() {
    const JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
    // With no current record the answer is false.
    return tool && (tool->toolId == kPathToolId || tool->toolId == kTextPathToolId);
}

void* commandMainWindow() {
    // The host's callback may be unset, so it is tested before the call.
    return docHost().mainWindow ? docHost().mainWindow() : nullptr;
}

void runCommandAid(CZudView& view, JQ::Pinsel::Aid* aid) {
    view.getPinsel().runAid(aid, 0);
}

EditBookHooks& editBookHooks() {
    static EditBookHooks hooks;
    return hooks;
}
