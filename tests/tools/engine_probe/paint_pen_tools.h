#pragma once
// The pen tools of engine_probe paint: brush (hard cone, or soft with soft=1), airbrush (soft,
// keeps spraying on ticks), line (a straight line of dabs by drag). Keys: size interval density
// hardness aspect angle soft=0|1 pressure-size pressure-opacity fade overlap rotating
// constraint; stamp (the clone stamp: copies from the source that `source X Y` picked, aligned
// to its first press) and finger (smudges at spacing 1; finger-colour=1 lays the colour through
// the tip at the press). The arc tools (fan, arc) are built here too, with the same keys.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/capture/ui.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"

namespace engine_probe {

struct PenToolParts {
    std::unique_ptr<JQ::Pinsel::UI> gesture;
    std::unique_ptr<JQ::Pinsel::FormBase> form;
    std::unique_ptr<JQ::Pinsel::Compose> compose;
};

bool isPenTool(const std::string& name);
// False for a key the tool does not know or a value out of range. The airbrush reads its time
// from the engine's clock, which the script's ticks advance.
bool buildPenTool(const std::string& name, const std::map<std::string, std::string>& keys,
                  JQ::FBitmap* colourSource, int32_t mode, JQ::Pinsel::Engine& engine,
                  PenToolParts& out);

// The script line `source X Y`: a release at (X, Y) with Control held, which makes the clone
// stamp pick its source there. False for a malformed line.
bool pickCloneSource(JQ::Pinsel::Engine& engine, const std::vector<std::string>& words);

}  // namespace engine_probe
