#pragma once
// The fill and point-list tools of engine_probe paint: bucket (fill in the colour), wand
// (selection from a click), lasso-select (the flood fills within a lasso), with the keys
// tolerance edge extend seed-mode softness global sel=new|add|sub, and lasso=1 (bucket, wand:
// fill from every point of a dragged path); lasso, polygon
// (input=click|drag|both) and frame-polygon (width, input) fill their polygon in the colour.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/capture/ui.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/forms/form_base.h"

namespace engine_probe {

struct FillToolParts {
    std::unique_ptr<JQ::Pinsel::UI> gesture;
    std::unique_ptr<JQ::Pinsel::FormBase> form;
    std::unique_ptr<JQ::Pinsel::Compose> compose;
};

bool isFillTool(const std::string& name);
// False for a key the tool does not know or a value out of range.
bool buildFillTool(const std::string& name, const std::map<std::string, std::string>& keys,
                   JQ::FBitmap* colourSource, int32_t mode, FillToolParts& out);

}  // namespace engine_probe
