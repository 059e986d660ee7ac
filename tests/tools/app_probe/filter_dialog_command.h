#pragma once
// app_probe filter-dialog CLASS IN.pam OUT.pam [store=FILE] [colors=...] ACTION...: a filter
// command with its parameter dialog, run through the program's filter runner on a headless
// view of IN and driven by actions as a user would (see tests/tools/README.md).

namespace app_probe {

int filterDialogCommand(int argc, char** argv);

}  // namespace app_probe
