#pragma once
// app_probe dialog-data FILE: the entries of a dialog-data file.

namespace app_probe {

int dialogDataCommand(int argc, char** argv);

}  // namespace app_probe
