#pragma once
// Subcommands of app_probe. Each takes the arguments after its own name and returns the exit
// code: 0 done, 1 usage or I/O error, 2 the system refused (iXERR or JQ::Err code on stderr), 3
// (load) done from a damaged file whose readable part was kept (iXERR 4003 on stderr).

namespace app_probe {

enum Exit : int { exitOk = 0, exitUsage = 1, exitRefused = 2, exitDamaged = 3 };

// The value of option "name=value" in arg, or null when arg is not that option.
const char* optionValue(const char* arg, const char* name);
// A whole decimal integer in [lo, hi].
bool parseInt(const char* text, long lo, long hi, long& out);

}  // namespace app_probe
