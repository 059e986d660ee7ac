#pragma once
// engine_probe zoom-step STEP SCALE up|down

namespace engine_probe {

int zoomStepCommand(int argc, char** argv);

}  // namespace engine_probe
