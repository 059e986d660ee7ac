/*
 * Runs the picture tools from the frame's commands. A command handler looks up the active
 * document's state and passes it with the shared engine to a run function, which shows a modal
 * dialog and gives the rendered bitmap to the engine as a floating selection. The fractal instead
 * goes through a function pointer that has to be installed first. The update handlers apply one
 * common rule about the engine's current layer; a missing document is dealt with later, in the run
 * functions.
 */
#include "ui/frame/picture_tool_commands.h"

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/book_shell.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "platform/docview/view.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/tools3d/tool3d_mapping_dlg.h"
#include "ui/tools3d/tool3d_string_dlg.h"

// Asked by the update handlers only; the run functions do not repeat the test and cope with a null
// target by passing a size of 0 x 0.
bool pictureToolEnabled(const UZudPinsel& engine) {
    const JQ::FBitmap* target = engine.target;
    return target && target->visible &&
           (target->kind() == JQ::kindRGB || target->kind() == JQ::kindCMYK);
}

bool runMappingCommand(UZudPinsel& engine, DocImageState* document, QWidget* parent) {
    Tool3DMappingDlg dialog(parent);
    dialog.setEngine(&engine);
    // The 3D tools design for the current layer's size, 0 x 0 without one.
    dialog.setDocumentSize(engine.target ? engine.target->width : 0,
                           engine.target ? engine.target->height : 0);
    JQ::FColor16 first, second;
    getCommandPanel().colour().color1As16(first);
    getCommandPanel().colour().color2As16(second);
    // Both colours go in fully opaque, whatever alpha the panel's colours carry.
    first.alpha = second.alpha = 0xFFFF;
    dialog.setDrawingColors(first, second);
    // exec() blocks until the dialog closes; a cancelled one returns before anything is rendered.
    if (dialog.exec() != QDialog::Accepted) return false;
    std::unique_ptr<JQ::FBitmapRGB> picture = dialog.renderBitmap();
    // The document is checked only here, so the dialog can be used without one; the unique pointer
    // then frees the picture and nothing is placed.
    if (!picture || !document) return false;
    // The action owns the bitmap from here on.
    engine.runAid(new JQ::Pinsel::AidSetFloat(document, engine.target, picture.release(), 0), 0);
    return true;
}

bool run3DText(UZudPinsel& engine, DocImageState* document, QWidget* parent) {
    // The same steps as in runMappingCommand, with colours, engine and size handed over in a
    // single call.
    Tool3DStringDlg dialog(parent);
    JQ::FColor16 first, second;
    getCommandPanel().colour().color1As16(first);
    getCommandPanel().colour().color2As16(second);
    first.alpha = second.alpha = 0xFFFF;
    // The letters are sized for the current layer, 0 x 0 without one.
    dialog.setContext(first, second, &engine, engine.target ? engine.target->width : 0,
                      engine.target ? engine.target->height : 0);
    if (dialog.exec() != QDialog::Accepted) return false;
    std::unique_ptr<JQ::FBitmapRGB> letters = dialog.renderBitmap();
    if (!letters || !document) return false;
    // The action owns the bitmap from here on.
    engine.runAid(new JQ::Pinsel::AidSetFloat(document, engine.target, letters.release(), 0), 0);
    return true;
}

namespace {
// Returns a reference to the one slot, so the setter writes what the readers see. As a local
// static it starts as null on first use, whatever the order in which other units are initialised.
FractalCommandRunner& fractalRunner() {
    static FractalCommandRunner runner = nullptr;
    return runner;
}
}  // namespace

// A later call replaces the earlier runner, and null removes it.
void setFractalCommandRunner(FractalCommandRunner runner) {
    fractalRunner() = runner;
}

bool fractalCommandRunnerInstalled() {
    return fractalRunner() != nullptr;
}

bool runFractal(UZudPinsel& engine, DocImageState* document, QWidget* parent) {
    return fractalRunner() && fractalRunner()(engine, document, parent);
}

// The handlers keep a reference to the frame, so they must not be called once it is gone.
void registerPictureToolCommands(CZudMainFrame& frame) {
    frame.onCommand(kTextCommand, [&frame](uint32_t) {
        DocImageState* document = nullptr;
        // The document stays null without an active child, and also when the active view is not a
        // BookView.
        if (frame.MDIGetActive())
            if (auto* view = dynamic_cast<BookView*>(frame.GetActiveView()))
                document = view->documentState();
        run3DText(getPinsel(), document, &frame);
    });
    frame.onUpdate(kTextCommand, [](CCmdUI& ui) { ui.Enable(pictureToolEnabled(getPinsel())); });
    frame.onCommand(kMappingCommand, [&frame](uint32_t) {
        DocImageState* document = nullptr;
        if (frame.MDIGetActive())
            if (auto* view = dynamic_cast<BookView*>(frame.GetActiveView()))
                document = view->documentState();
        runMappingCommand(getPinsel(), document, &frame);
    });
    frame.onUpdate(kMappingCommand, [](CCmdUI& ui) { ui.Enable(pictureToolEnabled(getPinsel())); });
    frame.onCommand(kFractalCommand, [&frame](uint32_t) {
        DocImageState* document = nullptr;
        if (frame.MDIGetActive())
            if (auto* view = dynamic_cast<BookView*>(frame.GetActiveView()))
                document = view->documentState();
        runFractal(getPinsel(), document, &frame);
    });
    frame.onUpdate(kFractalCommand, [](CCmdUI& ui) {
        // The runner is looked up at each update, so one installed after this registration still
        // enables the command.
        ui.Enable(fractalRunner() != nullptr && pictureToolEnabled(getPinsel()));
    });
}
