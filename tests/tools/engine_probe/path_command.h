#pragma once
// engine_probe path: a vector path built or read, edited by a script, written and measured.
//   engine_probe path SCRIPT [record=OUT.bin] [read=IN.bin] [points=OUT.txt] [fill=W,H,OUT.pam]
//                    [dump=OUT.txt]

namespace engine_probe {

int pathCommand(int argc, char** argv);

}  // namespace engine_probe
