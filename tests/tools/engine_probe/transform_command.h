#pragma once
// engine_probe transform: one layer with an opacity plane mirrored, turned, rotated or distorted.

namespace engine_probe {

int transformCommand(int argc, char** argv);

}  // namespace engine_probe
