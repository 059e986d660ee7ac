#pragma once
// app_probe zjx-write, zjx-read, zjx-info: native documents through the native format handler.

namespace app_probe {

int zjxWriteCommand(int argc, char** argv);
int zjxReadCommand(int argc, char** argv);
int zjxInfoCommand(int argc, char** argv);

}  // namespace app_probe

namespace app_probe {

// app_probe load IN OUT.pam: any format through the library and the shell's pixel sink.
int loadCommand(int argc, char** argv);

}  // namespace app_probe
