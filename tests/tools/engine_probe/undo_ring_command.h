#pragma once
// engine_probe undo-ring: document undo rings driven by a script of sized records.
//   engine_probe undo-ring SCRIPT      (SCRIPT "-" reads standard input)

namespace engine_probe {

int undoRingCommand(int argc, char** argv);

}  // namespace engine_probe
