/*
 * Builds the tools that are whole engine commands and keeps them alive in ExtraTools.
 * buildExtraTool picks a builder by name; the builder applies the keys to a fresh command and
 * gives up at the first bad one, so a refused line leaves the engine's current command in place.
 * Only a finished command is set on the engine, and its ownership then moves into the ExtraTools.
 * The first source layer must be added before a hose is built, since the hose is handed the root
 * pointer, which is null until then.
 */
#include "tests/tools/engine_probe/paint_tool_extra_tools.h"

#include <algorithm>
#include <cstdio>

#include "engine/pinsel/actions/tools/cmd_auto_mask_pen.h"
#include "engine/pinsel/actions/tools/cmd_char_pen.h"
#include "engine/pinsel/actions/tools/cmd_zoom.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pinsel_random.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

// Both limits are allowed. The output is written only on success, so the caller's default survives
// a refusal.
bool extraFloat(const std::string& v, double lo, double hi, float& out) {
    double d = 0;
    if (!parseDouble(v, d) || d < lo || d > hi) return false;
    out = static_cast<float>(d);
    return true;
}

// The range is checked as a long before the narrowing, so lo and hi have to lie within int32_t.
bool extraInt(const std::string& v, long lo, long hi, int32_t& out) {
    long n = 0;
    if (!parseInt(v, lo, hi, n)) return false;
    out = static_cast<int32_t>(n);
    return true;
}

bool buildAutoMask(const std::map<std::string, std::string>& keys, Engine& engine,
                   ExtraTools& tools) {
    auto tool = std::make_unique<CmdAutoMaskPen>();
    float size = 8;
    bool newMask = false;
    // The map gives each key once and in sorted order, so the order in which the script wrote them
    // has no effect.
    for (const auto& [k, v] : keys) {
        int32_t flag = 0;
        bool ok = true;
        if (k == "size")
            ok = extraFloat(v, 0.5, FormPen::kLargestRadius, size);
        else if (k == "tolerance")
            ok = extraInt(v, 0, 65535, tool->colourTolerance);
        else if (k == "softness")
            ok = extraInt(v, 0, 65535, tool->softMargin);
        else if (k == "flood")
            ok = extraInt(v, 0, 65535, tool->floodTolerance);
        else if (k == "invert-shift")
            ok = extraInt(v, 0, 1, flag);
        else if (k == "mask")
            ok = newMask = v == "new";
        else
            ok = false;
        if (!ok) return false;
        // extraInt writes an int32_t, so the value goes through flag and reaches invertShift only
        // once accepted.
        if (k == "invert-shift") tool->invertShift = flag != 0;
    }
    // This waits until every key has been accepted, so a refused line adds no mask. A mask that is
    // already there is kept.
    if (newMask && engine.target && !engine.target->mask) engine.target->newMask(0xFFFF, 8);
    auto pen = std::make_unique<FormPen>(size);
    // The tool only points at the pen; tools.forms owns it. Moving the unique_ptr leaves the pen
    // at the same address.
    tool->pen = pen.get();
    tools.forms.push_back(std::move(pen));
    engine.setCommand(tool.get(), 0);
    tools.commands.push_back(std::move(tool));
    return true;
}

bool buildHose(const std::map<std::string, std::string>& keys, Engine& engine, ExtraTools& tools) {
    auto hose = std::make_unique<CmdCharPen>();
    // -1 means that no seed was given. The accepted range starts at 0, so seed=0 still seeds.
    int32_t seed = -1;
    for (const auto& [k, v] : keys) {
        int32_t n = 0;
        bool ok = true;
        if (k == "op")
            ok = extraInt(v, CmdCharPen::fixed, CmdCharPen::fromCentreCircle, hose->operation);
        else if (k == "start")
            ok = extraFloat(v, 0.01, 20, hose->startScale);
        else if (k == "end")
            ok = extraFloat(v, 0.01, 20, hose->endScale);
        else if (k == "size-jitter")
            ok = extraFloat(v, 0, 2, hose->sizeJitter);
        else if (k == "position-jitter")
            ok = extraFloat(v, 0, 2, hose->positionJitter);
        else if (k == "spacing")
            ok = extraFloat(v, 0, 10, hose->spacingFactor);
        else if (k == "start-opacity" || k == "end-opacity")
            ok = extraInt(v, 0, 65535, n);
        else if (k == "length")
            ok = extraInt(v, 1, 1000000, hose->strokeLength);
        else if (k == "seed")
            ok = extraInt(v, 0, 0x7FFFFFFF, seed);
        else
            ok = false;
        if (!ok) return false;
        // The range check has kept n within 65535, so the narrowing loses nothing.
        if (k == "start-opacity") hose->startOpacity = static_cast<uint16_t>(n);
        if (k == "end-opacity") hose->endOpacity = static_cast<uint16_t>(n);
    }
    if (seed >= 0) seedRandom(static_cast<uint32_t>(seed));
    hose->setSource(tools.hoseSources.get());
    engine.setCommand(hose.get(), 0);
    tools.commands.push_back(std::move(hose));
    return true;
}

}  // namespace

bool ExtraTools::addSourceLayer(const char* path, std::string& error) {
    std::unique_ptr<FBitmap> layer = readPamLayer(path, kAnyRgbPam, error);
    if (!layer) return false;
    // The first picture fixes the root's size; later ones are appended whatever their own size is.
    if (!hoseSources) hoseSources = std::make_unique<FBitmapRoot>(layer->width, layer->height);
    hoseSources->appendChild(layer.release(), false);
    return true;
}

bool isExtraTool(const std::string& name) {
    return name == "zoom" || name == "automask" || name == "hose";
}

bool buildExtraTool(const std::string& name, const std::map<std::string, std::string>& keys,
                    Engine& engine, ExtraTools& tools) {
    if (name == "automask") return buildAutoMask(keys, engine, tools);
    if (name == "hose") return buildHose(keys, engine, tools);
    // zoom takes no keys, so a single key is enough to refuse it.
    if (name != "zoom" || !keys.empty()) return false;
    auto loupe = std::make_unique<CmdZoom>();
    engine.setCommand(loupe.get(), 0);
    tools.commands.push_back(std::move(loupe));
    return true;
}

// %g keeps six significant digits: 1234.5678 prints as 1234.57.
void printZoomRequest(int32_t kind, const TmpPoint& from, const TmpPoint& to) {
    std::printf("zoom %d %g,%g %g,%g\n", kind, static_cast<double>(from.x),
                static_cast<double>(from.y), static_cast<double>(to.x), static_cast<double>(to.y));
}

}  // namespace engine_probe
