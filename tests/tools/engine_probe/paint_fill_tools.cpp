#include "tests/tools/engine_probe/paint_fill_tools.h"

#include "engine/pinsel/capture/ui_single.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/fill/form_flood.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

using namespace JQ::Pinsel;

bool isFillTool(const std::string& name) {
    return name == "bucket" || name == "wand";
}

bool buildFillTool(const std::string& name, const std::map<std::string, std::string>& keys,
                   JQ::FBitmap* colourSource, int32_t mode, FillToolParts& out) {
    auto form = std::make_unique<FormFlood>();
    int32_t sel = selectNew;
    for (const auto& [k, v] : keys) {
        long n = 0;
        bool ok = true;
        if (k == "tolerance") {
            ok = parseInt(v, 0, 65535, n);
            form->tolerance = static_cast<int32_t>(n);
        } else if (k == "edge") {
            ok = parseInt(v, 0, 64, n);
            form->edgeWidth = static_cast<int32_t>(n);
        } else if (k == "extend") {
            ok = parseInt(v, 0, 1000, n);
            form->rangeExtension = static_cast<int32_t>(n);
        } else if (k == "seed-mode") {
            ok = parseInt(v, 0, 3, n);
            form->seedMode = static_cast<int32_t>(n);
        } else if (k == "softness") {
            ok = parseInt(v, 0, 65535, n);
            form->softness = static_cast<int32_t>(n);
        } else if (k == "global") {
            ok = parseInt(v, 0, 1, n);
            form->selectGlobally = n != 0;
        } else if (k == "sel" && name == "wand") {
            sel = v == "new"   ? selectNew
                  : v == "add" ? selectAdd
                  : v == "sub" ? selectSubtract
                               : -1;
            ok = sel >= 0;
        } else {
            ok = false;
        }
        if (!ok) return false;
    }
    out.gesture = std::make_unique<UISingle>();
    out.form = std::move(form);
    if (name == "wand") {
        auto c = std::make_unique<ComposeSelection>();
        c->selectionMode = sel;
        out.compose = std::move(c);
    } else {
        auto c = std::make_unique<ComposeBitmap>();
        c->colorSource = colourSource;
        c->mode = mode;
        out.compose = std::move(c);
    }
    return true;
}

}  // namespace engine_probe
