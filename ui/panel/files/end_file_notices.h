#pragma once
// The lists the program keeps for the user and writes by itself when it ends (pen presets,
// colour and tone samples, custom tools, recorders): a write that fails while the windows go is
// noted, and the user is told of each file once the windows are gone, with the books' and
// palettes' own message. Outside the running program (no start-up armed it) nothing is noted.

#include <filesystem>

// The program's start-up: failures are noted from now on.
void armEndFileNotices();
bool endFileNoticesArmed();
// A file written at the end that could not be written (each file noted once).
void noteEndFileNotWritten(const std::filesystem::path& file);
// The files noted since the start-up, each told once, in the order noted; notes stop.
void tellEndFileFailures();
