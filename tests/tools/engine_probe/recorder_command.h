#pragma once
// engine_probe recorder: the recorder file read, printed and written again, and the command table.
//   engine_probe recorder dump FILE | copy IN OUT | codes

namespace engine_probe {

int recorderCommand(int argc, char** argv);

}  // namespace engine_probe
