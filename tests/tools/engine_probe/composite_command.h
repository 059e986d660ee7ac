#pragma once
// engine_probe composite: two RGB layers composited in a folder, the upper one by a compose
// mode and an opacity, as the layer tree composites them.
//   engine_probe composite [mode=M] [opacity=O] [depth=8|16] [cmyk=1] BELOW.pam LAYER.pam OUT.pam

#include "engine/bitmap/node/fbitmap.h"

namespace engine_probe {

int compositeCommand(int argc, char** argv);

// Writes the folder's composite colour and opacity as RGB_ALPHA at MAXVAL 65535.
bool writeComposite(JQ::FBitmap& folder, const char* path);

}  // namespace engine_probe
