#pragma once
// engine_probe params: a tool record's fixed parameter block, written with its defaults or read
// and written back.
//   engine_probe params get ID OUT.bin | set ID IN.bin [OUT.bin]

namespace engine_probe {

int paramsCommand(int argc, char** argv);

}  // namespace engine_probe
