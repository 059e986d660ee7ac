/*
 * Connects dialogs to the hooks through which other code opens them. installProgramDialogs fills
 * the hooks and hands over the save panel factory; uninstallProgramDialogs takes back the
 * document, save panel and preferences-button hooks and the command dialogs.
 */
#include "ui/dialogs/program_dialogs.h"

#include "app/native/zjx_io.h"
#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "ui/app/zud_app.h"
#include "ui/dialogs/form/command_dialogs.h"
#include "ui/dialogs/new_doc/new_doc_size_dlg.h"
#include "ui/dialogs/save_page/save_zjx_option_dlg.h"
#include "ui/dialogs/setup/setup_dlg.h"
#include "ui/dialogs/setup/setup_hooks.h"

namespace {

// One page for the native handler, whatever handlers the library makes.
class ProgramZjxPanelFactory : public ZJXSavePanelFactory {
  public:
    iIMGIO::DLGUI* savePanel() override { return &page_; }

  private:
    CSaveZJXOptionDlg page_;
};

ProgramZjxPanelFactory& programZjxPanels() {
    // Made on the first call and kept until the program ends, so the pointer handed over at
    // installation does not dangle while it is in use.
    static ProgramZjxPanelFactory factory;
    return factory;
}

}  // namespace

void installProgramDialogs(AppDialogs& dialogs) {
    docHost().runNewDocDialog = runNewDocSizeDialog;
    dialogs.runSetupDialog = [] { return runSetupDialog(); };
    setZJXSavePanelFactory(&programZjxPanels());
    SetupHooks& setup = setupHooks();
    setup.clearDialogData = [] {
        if (CZudApp* app = zudApp()) app->dialogData().clearDialogData();
    };
    setup.clearAllUndo = [] { clearAllUndo(); };
    installCommandDialogs();
}

void uninstallProgramDialogs() {
    // Cleared only while it still holds this dialog, so a function set by other code in the
    // meantime stays in place.
    if (docHost().runNewDocDialog == runNewDocSizeDialog) docHost().runNewDocDialog = nullptr;
    setZJXSavePanelFactory(nullptr);
    setupHooks().clearDialogData = nullptr;
    setupHooks().clearAllUndo = nullptr;
    uninstallCommandDialogs();
}
