#pragma once
// app_probe dialog ID [block=FILE | record=HEX] ACTION...: one of the program's dialogs
// offscreen, driven by actions as a user would (see tests/tools/README.md).

namespace app_probe {

int dialogCommand(int argc, char** argv);

}  // namespace app_probe
