#pragma once

namespace engine_probe {

// engine_probe pen-presets IN [startup=1] [out=OUT]
int penPresetsCommand(int argc, char** argv);

}  // namespace engine_probe
