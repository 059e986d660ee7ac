#pragma once
// Puts the program's dialogs behind the hooks that run them: File > New asks with the
// new-document dialog, the preferences command runs its dialog, the native format's save
// option page joins the library's save dialog, and the preferences' immediate buttons reach the
// application. Uninstalling leaves the hooks as they were before (unset).

struct AppDialogs;

void installProgramDialogs(AppDialogs& dialogs);
void uninstallProgramDialogs();
