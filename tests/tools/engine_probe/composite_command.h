#pragma once
// engine_probe composite: two RGB layers composited in a folder, the upper one by a compose
// mode and an opacity, as the layer tree composites them.
//   engine_probe composite [mode=M] [opacity=O] [depth=8|16] [cmyk=1] BELOW.pam LAYER.pam OUT.pam

namespace engine_probe {

int compositeCommand(int argc, char** argv);

}  // namespace engine_probe
