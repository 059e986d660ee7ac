/*
 * Turns a script line such as "action grow n=3" into an edit action and runs it through the
 * painting engine. A table maps the action's name to a maker, which takes its values from the
 * parsed keys and builds the action. Makers report a bad value through a shared flag instead of
 * stopping, and they remove each key they read. The caller therefore has to check the flag and the
 * leftover keys after the maker and before the engine receives the action.
 */
#include "tests/tools/engine_probe/paint_action_tools.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/pinsel/actions/action_factory.h"
#include "engine/pinsel/actions/aid_document.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/actions/aid_matte.h"
#include "engine/pinsel/actions/aid_modify.h"
#include "engine/pinsel/actions/aid_move.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

// The action's keys: each read once, every given key must be known.
struct ActionKeys {
    // Keys not yet read. Whatever remains after the maker has run was not known to that action,
    // and the line is refused.
    std::map<std::string, std::string> given;
    // Once false it stays false, so a later good value cannot hide an earlier bad one.
    bool ok = true;
    // A missing key gives the fallback, which is not held to lo and hi, so a maker can pass one
    // outside the range to notice that the key is absent. A bad value clears ok, and the number
    // returned then has no meaning because the action will not run.
    long integer(const char* name, long lo, long hi, long fallback) {
        auto it = given.find(name);
        if (it == given.end()) return fallback;
        long v = 0;
        ok = ok && parseInt(it->second, lo, hi, v);
        given.erase(it);
        return v;
    }
    // Infinity and NaN are refused too, so they cannot reach a move, a rotation or a scale.
    float number(const char* name, float fallback) {
        auto it = given.find(name);
        if (it == given.end()) return fallback;
        double v = 0;
        ok = ok && parseDouble(it->second, v) && std::isfinite(v);
        given.erase(it);
        return static_cast<float>(v);
    }
    // Any text is accepted here. The maker compares the word with the choices it knows and clears
    // ok itself.
    std::string word(const char* name, const char* fallback) {
        auto it = given.find(name);
        if (it == given.end()) return fallback;
        std::string v = it->second;
        given.erase(it);
        return v;
    }
    // Must be asked before the key is read, since reading removes it.
    bool has(const char* name) const { return given.count(name) != 0; }
};

using ActionMaker = std::function<Aid*(Engine&, ActionKeys&)>;

// The table is built on the first call and kept. A maker returns a new object that the caller must
// own, even when it has cleared ok.
const std::map<std::string, ActionMaker>& paintActions() {
    static const std::map<std::string, ActionMaker> makers{
        {"select-all",
         [](Engine&, ActionKeys&) -> Aid* { return new AidSelectionAll(nullptr, 0, false); }},
        {"deselect",
         [](Engine&, ActionKeys&) -> Aid* { return new AidSelectionOff(nullptr, 0, false); }},
        {"invert",
         [](Engine&, ActionKeys&) -> Aid* { return new AidSelectionRev(nullptr, 0, false); }},
        {"grow",
         [](Engine&, ActionKeys& k) -> Aid* {
             // Grow and shrink share one class, and the last argument picks the direction: false
             // grows, true shrinks.
             return new AidSelectionExtend(nullptr, 0, false, int32_t(k.integer("n", 0, 4096, 1)),
                                           false);
         }},
        {"shrink",
         [](Engine&, ActionKeys& k) -> Aid* {
             return new AidSelectionExtend(nullptr, 0, false, int32_t(k.integer("n", 0, 4096, 1)),
                                           true);
         }},
        {"border",
         [](Engine&, ActionKeys& k) -> Aid* {
             const auto o = int32_t(k.integer("outer", 0, 4096, 1));
             return new AidSelectionBorder(nullptr, 0, false, o,
                                           int32_t(k.integer("inner", 0, 4096, 1)));
         }},
        {"border-fill",
         [](Engine&, ActionKeys& k) -> Aid* {
             const auto o = int32_t(k.integer("outer", 0, 4096, 1));
             return new AidSelectionBorderFill(nullptr, 0, false, o,
                                               int32_t(k.integer("inner", 0, 4096, 1)));
         }},
        {"feather",
         [](Engine&, ActionKeys& k) -> Aid* {
             return new AidSelectionOutFocus(nullptr, 0, false,
                                             int32_t(k.integer("radius", 0, 1000, 1)));
         }},
        {"near-colour",
         [](Engine&, ActionKeys& k) -> Aid* {
             const auto t = int32_t(k.integer("tolerance", 0, 65535, 0));
             return new AidSelectionNearColor(nullptr, 0, false, t,
                                              int32_t(k.integer("softness", 0, 65535, 4096)));
         }},
        {"colour-range",
         [](Engine&, ActionKeys& k) -> Aid* {
             // The colour is given in 16-bit samples whatever the depth of the document, with full
             // alpha. Full red is r=65535, not r=255.
             PixVec c(FColor16(uint16_t(k.integer("r", 0, 65535, 0)),
                               uint16_t(k.integer("g", 0, 65535, 0)),
                               uint16_t(k.integer("b", 0, 65535, 0)), 0xFFFF));
             const auto t = uint16_t(k.integer("tolerance", 0, 65535, 0));
             const auto mode = int32_t(k.integer("mode", 0, 3, 3));
             return new AidSelectionColor(nullptr, 0, false, mode, c, t, true, false, false);
         }},
        {"flood",
         [](Engine&, ActionKeys& k) -> Aid* {
             const auto t = int32_t(k.integer("tolerance", 0, 65535, 8192));
             return new AidSelectionFlood(nullptr, 0, false, t,
                                          int32_t(k.integer("edge", 0, 64, 2)));
         }},
        {"matte",
         [](Engine&, ActionKeys& k) -> Aid* {
             // White has a class of its own; black and fringe share the other and differ in the
             // band they work on. An unknown kind clears ok and still falls through to a black
             // matte object, which runPaintAction deletes without running.
             const std::string kind = k.word("kind", "white");
             const auto width = int32_t(k.integer("width", 0, 1000, 5));
             if (kind == "white")
                 return new AidFloatRemoveMatWhite(nullptr, AidFloatRemoveMat::semiTransparent,
                                                   width);
             if (kind != "black" && kind != "fringe") k.ok = false;
             return new AidFloatRemoveMatBlack(nullptr,
                                               kind == "fringe"
                                                   ? AidFloatRemoveMat::innerBand
                                                   : AidFloatRemoveMat::semiTransparent,
                                               width);
         }},
        {"to-float",
         [](Engine&, ActionKeys&) -> Aid* { return new AidSelectionToFloat(nullptr, 0); }},
        {"to-float-linked",
         [](Engine&, ActionKeys&) -> Aid* { return new AidSelectionToFloatAsView(nullptr, 0); }},
        {"from-float",
         [](Engine&, ActionKeys&) -> Aid* { return new AidSelectionFromFloat(nullptr, 0, false); }},
        {"fill", [](Engine&, ActionKeys&) -> Aid* { return new AidFill(nullptr); }},
        {"move",
         [](Engine&, ActionKeys& k) -> Aid* {
             return new AidMove(nullptr, k.number("dx", 0), k.number("dy", 0));
         }},
        {"mirror",
         [](Engine&, ActionKeys& k) -> Aid* {
             const std::string axis = k.word("axis", "lr");
             if (axis != "lr" && axis != "tb") k.ok = false;
             // The flags are left-right first, then top-bottom. AidDocRev in doc-flip takes them
             // the other way round, so the two calls cannot be copied from one another.
             return new AidModifyRev(nullptr, axis == "lr", axis == "tb");
         }},
        {"rot90",
         [](Engine&, ActionKeys& k) -> Aid* {
             return new AidModifyRot90(nullptr, int32_t(k.integer("turns", 1, 3, 1)));
         }},
        {"rotate",
         [](Engine&, ActionKeys& k) -> Aid* {
             // Degrees become radians by a factor of 3.141592 / 180, so degrees=90 passes about
             // 1.570796.
             return new AidModifyRot(nullptr, k.number("degrees", 0) * 0.0174532888888889f);
         }},
        {"scale",
         [](Engine&, ActionKeys& k) -> Aid* {
             return new AidModifyScale(nullptr, k.number("sx", 1), k.number("sy", 1),
                                       int32_t(k.integer("kind", 0, 2, 0)));
         }},
        {"doc-rot90",
         [](Engine&, ActionKeys& k) -> Aid* {
             return new AidDocRot90(nullptr, int32_t(k.integer("turns", 1, 3, 1)));
         }},
        {"doc-flip",
         [](Engine&, ActionKeys& k) -> Aid* {
             const std::string axis = k.word("axis", "lr");
             if (axis != "lr" && axis != "tb") k.ok = false;
             return new AidDocRev(nullptr, axis == "tb", axis == "lr");
         }},
        {"doc-scale",
         [](Engine&, ActionKeys& k) -> Aid* {
             return new AidDocScale(nullptr, k.number("sx", 1), k.number("sy", 1));
         }},
        {"doc-size",
         [](Engine&, ActionKeys& k) -> Aid* {
             // The fallback 0 lies outside 1 .. 65535, so it can only mean a missing or bad key.
             // That makes both width and height compulsory.
             const auto w = int32_t(k.integer("width", 1, 65535, 0));
             const auto h = int32_t(k.integer("height", 1, 65535, 0));
             // Asked before the two reads below, which would remove the keys. It tells an explicit
             // x=0 y=0 from no offset at all; one of the two is enough, and the other then counts
             // as 0.
             const bool at = k.has("x") || k.has("y");
             const IntPoint offset{int32_t(k.integer("x", -65535, 65535, 0)),
                                   int32_t(k.integer("y", -65535, 65535, 0))};
             if (w == 0 || h == 0) k.ok = false;
             return new AidDocSize(nullptr, w, h, offset, at);
         }},
        {"rop",
         [](Engine& e, ActionKeys& k) -> Aid* {
             // the layer's own opacity plane composited onto itself by the mode
             FBitmap* plane = e.target ? e.target->opequePlane : nullptr;
             // Without a target, or with a target that has no opacity plane, there is nothing to
             // composite and the action is refused.
             if (!plane) k.ok = false;
             return new AidCalcROP(nullptr, int32_t(k.integer("mode", 1, 2047, 1)), plane, plane);
         }},
    };
    return makers;
}

}  // namespace

// Refuses a line before anything reaches the engine, so a false result means that no action was
// run.
bool runPaintAction(Engine& engine, const std::vector<std::string>& words) {
    if (words.size() < 2) return false;
    const std::string& name = words[1];
    // These two act on the engine or its setup directly instead of building an action, so they
    // take no keys.
    if (name == "commit" || name == "shortcuts") {
        if (words.size() != 2) return false;
        if (name == "commit")
            engine.commitAllAids();
        else
            installEditActions();
        return true;
    }
    auto maker = paintActions().find(name);
    if (maker == paintActions().end()) return false;
    ActionKeys keys;
    for (size_t i = 2; i < words.size(); ++i) {
        const size_t eq = words[i].find('=');
        // An empty key, as in "=5", is refused here. An empty value passes and is left to the
        // reader of that key.
        if (eq == std::string::npos || eq == 0) return false;
        // When a key is repeated the last value counts.
        keys.given[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    // Owned here until the checks are over, so a refused action is deleted on return.
    std::unique_ptr<Aid> aid(maker->second(engine, keys));
    if (!keys.ok || !keys.given.empty()) return false;
    // The engine receives the bare pointer, and this function no longer frees it.
    engine.runAid(aid.release(), 0);
    return true;
}

}  // namespace engine_probe
