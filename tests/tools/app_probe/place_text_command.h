#pragma once
// app_probe place-text: the text tool's placement after OK on a one-layer document.

namespace app_probe {

int placeTextCommand(int argc, char** argv);

}  // namespace app_probe
