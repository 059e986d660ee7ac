#pragma once
// engine_probe zjx-write, zjx-read and zjx-info: the native image stream from the command line.
//   engine_probe zjx-write [version=0|1|2] [mask=M] [depth=8|16] [settings=FILE] IN.pam... OUT.zjx
//   engine_probe zjx-read [preview=1] IN.zjx OUT.pam
//   engine_probe zjx-info IN.zjx

namespace engine_probe {

int zjxWriteCommand(int argc, char** argv);
int zjxReadCommand(int argc, char** argv);
int zjxInfoCommand(int argc, char** argv);

}  // namespace engine_probe
