/*
 * Turns a fill tool's name and key=value map into a gesture, a form and a compose step. The three
 * polygon names branch off to fillToolPolygon; the rest share a flood form, whose result goes to
 * the bitmap for the bucket and to a selection otherwise. Keys are read in full before anything is
 * stored in out, so a refused key leaves out as it was.
 */
#include "tests/tools/engine_probe/paint_fill_tools.h"

#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/capture/ui_polygon.h"
#include "engine/pinsel/capture/ui_single.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/fill/form_flood.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

using namespace JQ::Pinsel;

namespace {

// A gesture by input mode: click polygon, lasso, or click polygon that also adds while dragged.
std::unique_ptr<UI> fillToolGesture(const std::string& input) {
    if (input == "drag") return std::make_unique<UILasso>();
    auto g = std::make_unique<UIPolygon>();
    // Any input other than "drag" ends up here, so the caller must have checked the word; only
    // "both" turns on adding while dragging.
    g->clickAndDrag = input == "both";
    return g;
}

bool fillToolPolygon(const std::string& name, const std::map<std::string, std::string>& keys,
                     JQ::FBitmap* colourSource, int32_t mode, FillToolParts& out) {
    // The lasso is fixed to dragging, and the loop below refuses the input key for it.
    std::string input = name == "lasso" ? "drag" : "click";
    float width = 10.0f;
    for (const auto& [k, v] : keys) {
        double d = 0;
        // The tool name is part of each test, so a key that belongs to another tool drops to the
        // final else: width=4 fails for polygon, and width=0 fails even for frame-polygon.
        if (k == "input" && name != "lasso" && (v == "click" || v == "drag" || v == "both"))
            input = v;
        else if (k == "width" && name == "frame-polygon" && parseDouble(v, d) && d > 0)
            width = static_cast<float>(d);
        else
            return false;
    }
    if (name == "frame-polygon") {
        auto f = std::make_unique<FormPolygonLine>();
        // The width is split over the two sides of the line: the default 10 gives 5 and 5.
        f->leftWidth = f->rightWidth = width * 0.5f;
        out.form = std::move(f);
    } else {
        out.form = std::make_unique<FormPolygon>();
    }
    out.gesture = fillToolGesture(input);
    auto c = std::make_unique<ComposeBitmap>();
    c->colorSource = colourSource;
    c->mode = mode;
    out.compose = std::move(c);
    return true;
}

}  // namespace

// Callers need this test first, because buildFillTool does not reject an unknown name: it would
// build the same parts as for the wand.
bool isFillTool(const std::string& name) {
    return name == "bucket" || name == "wand" || name == "lasso-select" || name == "lasso" ||
           name == "polygon" || name == "frame-polygon";
}

bool buildFillTool(const std::string& name, const std::map<std::string, std::string>& keys,
                   JQ::FBitmap* colourSource, int32_t mode, FillToolParts& out) {
    if (name == "lasso" || name == "polygon" || name == "frame-polygon")
        return fillToolPolygon(name, keys, colourSource, mode, out);
    const bool lassoClip = name == "lasso-select";
    std::unique_ptr<FormFlood> form;
    if (lassoClip)
        form = std::make_unique<FormFloodLassoClip>();
    else
        form = std::make_unique<FormFlood>();
    int32_t sel = selectNew;
    long lassoMode = 0;
    for (const auto& [k, v] : keys) {
        long n = 0;
        bool ok = true;
        // lasso-select already has the lasso gesture, so it refuses this key even as lasso=0.
        if (k == "lasso" && !lassoClip) {
            ok = parseInt(v, 0, 1, lassoMode);
        } else if (k == "tolerance") {
            ok = parseInt(v, 0, 65535, n);
            // Stored before ok is tested, which is fine because form is still local and is dropped
            // with the failing return.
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
        } else if (k == "sel" && name != "bucket") {
            // An unknown word becomes -1, which the next test turns into a refusal.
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
    // Lasso mode: the fills start from every point along a dragged path.
    if (lassoClip || lassoMode)
        out.gesture = std::make_unique<UILasso>();
    else
        out.gesture = std::make_unique<UISingle>();
    out.form = std::move(form);
    // Wand and lasso-select change the selection only, so colourSource and mode have no effect on
    // them.
    if (name != "bucket") {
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
