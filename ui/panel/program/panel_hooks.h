#pragma once
// What the document, the books and the preferences reach of the program's command panel: the
// active document's depth and colour model, the preferences' pen options and the reset of every
// tool. Installed once when the main frame builds the panel.

void installPanelHooks();
