#pragma once
// The edit actions of engine_probe paint: `action NAME key=value...` builds one action and runs
// it through the engine (selection changes, floats, transforms, document changes, matte-free
// compositing); `action commit` retires a pending one; `action shortcuts` makes the engine's
// move shortcuts build the real move actions.

#include <string>
#include <vector>

#include "engine/pinsel/engine.h"

namespace engine_probe {

// False for an unknown action, key or value. words[0] is "action".
bool runPaintAction(JQ::Pinsel::Engine& engine, const std::vector<std::string>& words);

}  // namespace engine_probe
