#pragma once
// Puts the dialogs of the document, view, selection and edit commands behind the hooks and the
// view's runner registry, so their commands become available and ask; and takes them away.

void installCommandDialogs();
void uninstallCommandDialogs();
