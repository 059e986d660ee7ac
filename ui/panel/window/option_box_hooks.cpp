/*
 * Decides whether the option box's path commands can run, and carries out two of them: joining
 * paths and re-editing text. The hooks ask the panel's engine for its pinsel at each call, so a
 * button works on whichever one exists at that moment. A join passes the same readiness test
 * before and after its dialog, then runs as an aid on the pinsel.
 */
#include "ui/panel/window/option_box_hooks.h"

#include <QApplication>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/pinsel/actions/aid_path_connect.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "tools/params/seams/active_document.h"
#include "ui/dialogs/folders/path_connect_dlg.h"
#include "ui/panel/boxes/cp_tool_box.h"

namespace {

// Gives null for a missing pinsel, an empty drafter and a drafter of another type alike, so
// callers need a single test.
JQ::Pinsel::PathDrafter* panelPathDrafter(JQ::Pinsel::Engine* pinsel) {
    return pinsel ? dynamic_cast<JQ::Pinsel::PathDrafter*>(pinsel->drafter.get()) : nullptr;
}

std::optional<int32_t> askPanelConnectChoice() {
    CPathConnectDlg dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice;
}

}  // namespace

bool panelPathCommandReady(JQ::Pinsel::Engine* pinsel, int32_t mode) {
    if (!pinsel || mode < 0 || mode > 2) return false;
    const JQ::FBitmap* target = pinsel->target;
    // A layer with a path of its own is a text layer; a group has no pixels to draw on.
    if (!target || target->path || target->unbounded) return false;
    // A missing drafter becomes a null path, which the return below refuses.
    JQ::FStroke::Basis* path = pinsel->drafter ? pinsel->drafter->activePath() : nullptr;
    return path && path->next && !path->emptyList();
}

bool panelConnectReady(JQ::Pinsel::Engine* pinsel) {
    JQ::Pinsel::PathDrafter* drafter = panelPathDrafter(pinsel);
    // A non-null drafter proves that pinsel is non-null too. Unlike panelPathCommandReady, a
    // missing target is accepted here.
    if (!drafter || (pinsel->target && pinsel->target->path) || !pinsel->isPathMode()) return false;
    return drafter->connect(true, nullptr, true);
}

bool panelConnectPaths(JQ::Pinsel::Engine* pinsel, const PanelConnectChoice& ask) {
    // An empty ask counts as no join, since calling an empty std::function throws.
    if (!panelConnectReady(pinsel) || !ask) return false;
    const std::optional<int32_t> choice = ask();
    // Tests for the presence of an answer, not its value: 0, the straight join, goes on.
    if (!choice) return false;
    // The dialog is modal: check again, the document may have gone meanwhile.
    if (!panelConnectReady(pinsel)) return false;
    pinsel->runAid(new JQ::Pinsel::AidPathConnect(JQ::activeDocumentState(), *choice == 1), 0);
    return true;
}

bool panelReEditText(JQ::Pinsel::Engine* pinsel) {
    JQ::Pinsel::PathDrafter* drafter = panelPathDrafter(pinsel);
    if (!drafter) return false;
    drafter->reEditText(JQ::activeDocumentState());
    return true;
}

// The lambdas capture by reference, so toolBox and engine must outlive every copy of the hooks.
OptionBoxHooks panelOptionBoxHooks(CpToolBox& toolBox, JQ::CommandPanelEngine& engine) {
    OptionBoxHooks hooks;
    hooks.pathSubToolChanged = [&toolBox](int32_t id) { toolBox.pathSubToolChanged(id); };
    hooks.textPathSubToolChanged = [&toolBox](int32_t id) { toolBox.textPathSubToolChanged(id); };
    hooks.filterSubToolChanged = [&toolBox](int32_t id) { toolBox.filterSubToolChanged(id); };
    hooks.pinsel = [&engine] { return engine.engine(); };
    hooks.pathCommandReady = [&engine](int32_t mode) {
        return panelPathCommandReady(engine.engine(), mode);
    };
    // The result is dropped: a cancelled or refused join looks the same to the option box as a
    // finished one.
    hooks.connectPaths = [&engine] { panelConnectPaths(engine.engine(), askPanelConnectChoice); };
    hooks.reEditText = [&engine] { panelReEditText(engine.engine()); };
    return hooks;
}
