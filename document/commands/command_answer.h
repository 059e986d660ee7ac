#pragma once
// What every command worker of the document and its views answers. The recorder's playback takes
// the same numbers: 1 goes on, 0 and 2 end the playback.

inline constexpr int kCommandCancelled = 0;      // the user cancelled a dialog, or the work failed
inline constexpr int kCommandDone = 1;           // the command ran
inline constexpr int kCommandNotApplicable = 2;  // the command does not apply: nothing changed
