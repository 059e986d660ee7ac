#pragma once
// The arc tools of engine_probe paint, drawn with the pen form of the pen keys: fan (a
// quarter ellipse by drag, Shift flips its direction, Control continues from the last end) and
// arc (a click fixes the start, a press the end, its drag bends the chord; continuous=1 chains
// arcs until a double click, a right click takes the last one back).

#include <cstdint>
#include <map>
#include <string>

#include "tests/tools/engine_probe/paint_pen_tools.h"

namespace engine_probe {

bool isArcTool(const std::string& name);
// False for a key the tool does not know or a value out of range.
bool buildArcTool(const std::string& name, const std::map<std::string, std::string>& keys,
                  JQ::FBitmap* colourSource, int32_t mode, JQ::Pinsel::Engine& engine,
                  PenToolParts& out);

}  // namespace engine_probe
