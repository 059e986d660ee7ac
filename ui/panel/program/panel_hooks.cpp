#include "ui/panel/program/panel_hooks.h"

#include "books/pinsel/uzud_pinsel.h"
#include "document/doc_host.h"
#include "tools/params/cmd/data_cmd_para_base.h"
#include "ui/dialogs/setup/program_regist_targets.h"
#include "ui/dialogs/setup/setup_hooks.h"
#include "ui/panel/program/program_panel.h"

void installPanelHooks() {
    // A document that becomes active, or whose page setup changed: the picker shows values at
    // its depth, the colour box its colours through CMYK for a CMYK document, and the tool is
    // made again for it.
    docHost().refreshPanel = [](const ColorSpec&, int32_t bits, bool cmyk) {
        JQ::CCommandPanel& panel = getCommandPanel();
        panel.setDocumentDepth(bits);
        panel.setDocumentCmyk(cmyk);
        panel.rebuildTool();
    };
    setupHooks().resetAllTools = [] { getCommandPanel().resetAllTools(); };
    // The preferences' pen outline switches take effect on the current tool at once; the next
    // tool chosen takes them from the preferences.
    // With "moving only the selection" as the standard move, a drag or an arrow key inside the
    // selection moves the outline without Caps Lock, and the pixels with it.
    registHooks().setMoveMode = [](int32_t selectionOnly) {
        getPinsel().capsInverted = selectionOnly != 0 ? 1 : 0;
    };
    registHooks().rebuildToolBox = [] { getCommandPanel().refreshColorBox(); };
    registHooks().setPenOptions = [](bool showSize, bool alwaysShow) {
        JQ::CCommandPanel& panel = getCommandPanel();
        if (JQ::DataCmdParaBase* record = panel.currentRecord()) {
            record->setPenOptions(showSize, alwaysShow);
            panel.rebuildTool();
        }
    };
}
