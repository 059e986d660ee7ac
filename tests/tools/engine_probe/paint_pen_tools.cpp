/*
 * Builds the gesture, form and compose step of a pen-like tool from its name and keys, and sets
 * the clone source point. Arc tools are passed on whole to buildArcTool; for the others the keys
 * are first read into PenKeys, which then decides the tip and the gesture settings. All of these
 * others paint through a ComposeBitmap, so they differ only in tip and gesture.
 */
#include "tests/tools/engine_probe/paint_pen_tools.h"

#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tests/tools/engine_probe/paint_arc_tools.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

// Holds the value used for each key the script leaves out. The fields are long and double to suit
// the parsers, and are narrowed when the tool is built.
struct PenKeys {
    double size = 16;
    long interval = 25;
    long density = 65535;
    double hardness = 50;
    double aspect = 100;
    double angle = 0;
    long soft = 0;
    long pressureSize = 0;
    long pressureOpacity = 0;
    long fade = 0;
    long overlap = 0;
    long rotating = 0;
    long constraint = 0;
    long fingerColour = 0;
};

// One key set serves all the tools, so a key can be accepted and still do nothing, such as
// hardness with a hard tip. On failure k may be partly overwritten and must not be used.
bool readPenKeys(const std::map<std::string, std::string>& keys, PenKeys& k) {
    for (const auto& [key, v] : keys) {
        bool ok = true;
        // parseDouble takes no range, so the limits are tested afterwards, and only if the parse
        // succeeded.
        if (key == "size")
            ok = parseDouble(v, k.size) && k.size >= 0.5 && k.size <= FormPen::kLargestRadius;
        else if (key == "interval")
            ok = parseInt(v, 1, 1000, k.interval);
        else if (key == "density")
            ok = parseInt(v, 0, 65535, k.density);
        else if (key == "hardness")
            ok = parseDouble(v, k.hardness) && k.hardness >= 0 && k.hardness <= 100;
        else if (key == "aspect")
            ok = parseDouble(v, k.aspect) && k.aspect >= 1 && k.aspect <= 100;
        else if (key == "angle")
            ok = parseDouble(v, k.angle);
        else if (key == "soft")
            ok = parseInt(v, 0, 1, k.soft);
        else if (key == "pressure-size")
            ok = parseInt(v, 0, 1, k.pressureSize);
        else if (key == "pressure-opacity")
            ok = parseInt(v, 0, 1, k.pressureOpacity);
        else if (key == "fade")
            ok = parseInt(v, 0, 100000, k.fade);
        else if (key == "overlap")
            ok = parseInt(v, 0, 1, k.overlap);
        else if (key == "rotating")
            ok = parseInt(v, 0, 1, k.rotating);
        else if (key == "constraint")
            ok = parseInt(v, 0, 2, k.constraint);
        else if (key == "finger-colour")
            ok = parseInt(v, 0, 1, k.fingerColour);
        else
            ok = false;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool isPenTool(const std::string& name) {
    return name == "brush" || name == "airbrush" || name == "line" || name == "stamp" ||
           name == "finger" || isArcTool(name);
}

bool buildPenTool(const std::string& name, const std::map<std::string, std::string>& keys,
                  FBitmap* colourSource, int32_t mode, Engine& engine, PenToolParts& out) {
    // Must come before readPenKeys, since arc names also pass isPenTool but have their keys
    // handled elsewhere.
    if (isArcTool(name)) return buildArcTool(name, keys, colourSource, mode, engine, out);
    PenKeys k;
    if (!isPenTool(name) || !readPenKeys(keys, k)) return false;
    // The reader accepts this key for any name, so the tool is checked here; finger-colour=0 still
    // passes everywhere.
    if (k.fingerColour && name != "finger") return false;
    const auto size = static_cast<float>(k.size);
    std::unique_ptr<FormPen> form;
    // An airbrush gets the soft tip even with soft=0. setSoftTip has to be called before the move,
    // while the pointer still has the derived type.
    if (k.soft || name == "airbrush") {
        auto soft = std::make_unique<CWFormPen>(size, static_cast<int32_t>(k.interval));
        soft->setSoftTip(size, static_cast<float>(k.hardness), static_cast<float>(k.aspect),
                         static_cast<float>(k.angle));
        form = std::move(soft);
    } else {
        form = std::make_unique<FormPen>(size, static_cast<int32_t>(k.interval));
    }
    // The reader limits density to 0..65535, so the cast loses nothing.
    form->block.density = static_cast<uint16_t>(k.density);
    form->pressureToSize = static_cast<uint8_t>(k.pressureSize);
    form->pressureToOpacity = static_cast<uint8_t>(k.pressureOpacity);
    form->setRotating(static_cast<uint8_t>(k.rotating));

    // A line keeps the pen tip and changes only the gesture, so constraint, overlap and fade have
    // no effect on it.
    if (name == "line") {
        out.gesture = std::make_unique<UIDrag>();
    } else {
        auto pen = std::make_unique<UIPen>();
        pen->block.constraint = static_cast<int32_t>(k.constraint);
        pen->block.overlap = static_cast<uint8_t>(k.overlap);
        // One key is both switch and length: fade=200 sets the flag and a length of 200, while
        // fade=0 clears the flag and leaves fadeLength at its own default.
        pen->block.fade = k.fade >= 1 ? 1 : 0;
        if (k.fade >= 1) pen->block.fadeLength = static_cast<int32_t>(k.fade);
        pen->block.air = name == "airbrush" ? 1 : 0;
        pen->block.stamp = name == "stamp" ? 1 : 0;
        if (name == "finger") {
            pen->block.finger = 1;
            pen->block.fixedSpacing = 1.0f;
            if (k.fingerColour) pen->fingerColour = colourSource;
        }
        // The lambda holds a reference, so the engine must outlive the gesture; the time is read
        // at each call, not now.
        pen->clock = [&engine] { return engine.clock(); };
        out.gesture = std::move(pen);
    }
    auto compose = std::make_unique<ComposeBitmap>();
    compose->colorSource = colourSource;
    compose->mode = mode;
    out.compose = std::move(compose);
    out.form = std::move(form);
    return true;
}

// Expects exactly three words, the first of which is not looked at, followed by x and y; bad input
// returns false before the engine is touched.
bool pickCloneSource(Engine& engine, const std::vector<std::string>& words) {
    double x = 0, y = 0;
    if (words.size() != 3 || !parseDouble(words[1], x) || !parseDouble(words[2], y)) return false;
    const uint8_t held = engine.modifiers;
    // Control is added to the modifiers already held and must be set before buttonUp. The saved
    // value is put back afterwards, so later events do not see an extra Control.
    engine.modifiers |= modControl;
    engine.buttonUp(nullptr, static_cast<float>(x), static_cast<float>(y), kFullPressure, 0, -1);
    engine.modifiers = held;
    return true;
}

}  // namespace engine_probe
