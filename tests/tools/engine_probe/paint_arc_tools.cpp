/*
 * Builds the fan and arc tools by letting the pen builder make a brush and then swapping in the
 * arc's own gesture, so form, compositor and pen keys are shared with the brush.
 */
#include "tests/tools/engine_probe/paint_arc_tools.h"

#include "engine/pinsel/arc/ui_fan.h"
#include "engine/pinsel/arc/ui_fan2.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

using namespace JQ;
using namespace JQ::Pinsel;

bool isArcTool(const std::string& name) {
    return name == "fan" || name == "arc";
}

bool buildArcTool(const std::string& name, const std::map<std::string, std::string>& keys,
                  FBitmap* colourSource, int32_t mode, Engine& engine, PenToolParts& out) {
    if (!isArcTool(name)) return false;
    std::map<std::string, std::string> penKeys = keys;
    long continuous = 0;
    if (auto it = penKeys.find("continuous"); it != penKeys.end()) {
        if (name != "arc" || !parseInt(it->second, 0, 1, continuous)) return false;
        // The key is taken out of a copy because the pen builder does not know it and would refuse
        // the whole tool. A fan does not accept it.
        penKeys.erase(it);
    }
    // The brush's form and compositor; the gesture is the arc's own.
    if (!buildPenTool("brush", penKeys, colourSource, mode, engine, out)) return false;
    if (name == "fan") {
        out.gesture = std::make_unique<UIFan>();
    } else {
        auto arc = std::make_unique<UIFan2>();
        arc->continuous = continuous != 0;
        out.gesture = std::move(arc);
    }
    return true;
}

}  // namespace engine_probe
