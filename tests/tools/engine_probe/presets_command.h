#pragma once

namespace engine_probe {

// engine_probe presets read FILE: prints a parameter preset file as read: its header, then
// one line per set with its typed values; exit 0 when the whole file read, 2 when not.
int presetsCommand(int argc, char** argv);

}  // namespace engine_probe
