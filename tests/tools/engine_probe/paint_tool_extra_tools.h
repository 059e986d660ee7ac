#pragma once
// The tools of engine_probe paint that are commands of their own: zoom (the loupe; the probe
// prints each zoom request), automask (the automatic mask pen; keys size, tolerance, softness,
// flood, invert-shift=0|1, mask=new gives the layer an opaque mask first) and hose (the image
// hose; keys op, start, end, size-jitter, position-jitter, spacing, start-opacity, end-opacity,
// length, seed; its sources are the layers given with layer=IMG.pam).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/tree/root/fbitmap_root.h"

namespace engine_probe {

// What the extra tools own: the hose's source layers and every tool built, kept because the
// engine may still point at one.
struct ExtraTools {
    std::unique_ptr<JQ::FBitmapRoot> hoseSources;  // one child layer per layer=IMG.pam
    std::vector<std::unique_ptr<JQ::Pinsel::Cmd>> commands;
    std::vector<std::unique_ptr<JQ::Pinsel::FormBase>> forms;

    // Loads IMG.pam (RGB or RGB_ALPHA) as the next source layer; false with the reason.
    bool addSourceLayer(const char* path, std::string& error);
};

bool isExtraTool(const std::string& name);
// Builds the tool and makes it the engine's command; false for an unknown key or a value out
// of range.
bool buildExtraTool(const std::string& name, const std::map<std::string, std::string>& keys,
                    JQ::Pinsel::Engine& engine, ExtraTools& tools);

// The line the probe prints for a zoom request: "zoom KIND X0,Y0 X1,Y1".
void printZoomRequest(int32_t kind, const TmpPoint& from, const TmpPoint& to);

}  // namespace engine_probe
