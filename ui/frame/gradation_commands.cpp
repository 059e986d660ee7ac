/*
 * Runs an installed gradation dialog and turns the evaluator it returns into a float in the
 * document. The frame's command table calls one shared handler, which finds the active view's
 * document and hands over the command id. The dialog comes first and gets the target's size; its
 * evaluator is then rendered at that size under a wait cursor, and the bitmap passes to an engine
 * action. The runner has to be installed before any of this works: until then the commands stay
 * disabled.
 */
#include "ui/frame/gradation_commands.h"

#include <QApplication>
#include <algorithm>

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/book_shell.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "platform/docview/view.h"
#include "tools/params/gradation/gradation_render.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"

namespace {

// The static is built on first use, so the runner can be installed at any point of start-up. Until
// then it is an empty function.
GradationDialogRunner& gradationRunnerSlot() {
    static GradationDialogRunner runner;
    return runner;
}

// Without a target layer the dialogs design a 500 x 500 picture.
constexpr int32_t kNoTargetSide = 500;

}  // namespace

void setGradationDialogRunner(GradationDialogRunner runner) {
    gradationRunnerSlot() = std::move(runner);
}

bool hasGradationDialogRunner() {
    return static_cast<bool>(gradationRunnerSlot());
}

bool gradationCommandEnabled(const UZudPinsel& engine) {
    const JQ::FBitmap* target = engine.target;
    // The null test has to come first, as the other tests read the layer.
    if (!target || !target->visible || !hasGradationDialogRunner()) return false;
    return target->kind() == JQ::kindRGB || target->kind() == JQ::kindCMYK;
}

bool runGradationCommand(uint32_t command, UZudPinsel& engine, DocImageState* document,
                         QWidget* parent) {
    // Calling an empty std::function throws, so this is tested again here and not left to the
    // greyed menu.
    if (!hasGradationDialogRunner()) return false;
    int32_t width = kNoTargetSide, height = kNoTargetSide;
    if (engine.target) {
        width = engine.target->width;
        height = engine.target->height;
    }
    std::unique_ptr<JQ::ToolGradation> gradation =
        gradationRunnerSlot()(command, width, height, parent);
    if (!gradation) return false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The progress total is the longer side: a 300 x 200 target gives 300, and the 1 keeps the
    // total above zero. Each callback from the render advances it by 1.
    const int32_t side = std::max({width, height, 1});
    engine.showProgress(side, 0, nullptr);
    JQ::GradationSquare square = JQ::renderGradationSquare(*gradation, width, height,
                                                           [&engine] { engine.updateProgress(1); });
    engine.hideProgress();
    QApplication::restoreOverrideCursor();
    if (!document) return false;
    // The action owns the bitmap from here on.
    engine.runAid(new JQ::Pinsel::AidSetFloat(document, engine.target, square.bitmap.release(), 0),
                  0);
    return true;
}

void registerGradationCommands(CZudMainFrame& frame) {
    const auto run = [&frame](uint32_t id) {
        DocImageState* document = nullptr;
        // Only a document window's view places the float; the main frame alone renders nothing.
        if (frame.MDIGetActive())
            if (auto* view = dynamic_cast<BookView*>(frame.GetActiveView()))
                document = view->documentState();
        runGradationCommand(id, getPinsel(), document, &frame);
    };
    // The engine is asked anew at each update, so the items follow a change of target layer.
    const auto update = [](CCmdUI& ui) { ui.Enable(gradationCommandEnabled(getPinsel())); };
    frame.onCommand(kGradationMultiCommand, run);
    frame.onUpdate(kGradationMultiCommand, update);
    frame.onCommand(kGradationFourCommand, run);
    frame.onUpdate(kGradationFourCommand, update);
    // One handler serves all four ids; the runner receives the id itself and can tell the shapes
    // apart by it.
    frame.onCommandRange(kGradationTwoFirstCommand, kGradationTwoLastCommand, run);
    frame.onUpdateRange(kGradationTwoFirstCommand, kGradationTwoLastCommand, update);
}
