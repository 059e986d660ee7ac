/*
 * Runs the aid and op lines of a script against a painting engine that is held in path mode by an
 * idle tool. The host builds the engine and puts the script's path into its drafter. An aid line
 * is turned into an action object for runAid, and an op line calls the engine's edit entry points
 * directly. Finished steps come back through commitUndo, which moves their path changes into the
 * caller's done list, so path and both lists must outlive the object.
 */
#include "tests/tools/engine_probe/path_engine_script.h"

#include <numbers>

#include "engine/pinsel/actions/aid_modify.h"
#include "engine/pinsel/actions/aid_path_connect.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/engine.h"
#include "engine/stroke/commands/cmd.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_path.h"

namespace engine_probe {

using namespace JQ;

namespace {

// A path tool without gestures of its own: it only puts the engine into path mode.
class PathEngineTool : public Pinsel::Cmd {
  public:
    FStroke::Cmd* pathCommand() override { return &idle; }
    FStroke::Cmd idle;
};

// Hands the path changes of every finished document step to the script's undo list, merging
// successive moves as the document's undo ring does.
class PathEngineProbe : public Pinsel::Engine {
  public:
    PathEngineProbe(Pinsel::Cmd* tool, PathEngineLines::Steps& doneSteps,
                    PathEngineLines::Steps& undoneSteps)
        : Engine(nullptr, tool), done(doneSteps), undone(undoneSteps) {}

    // The list is owned here and deleted on return. Entries without a path change are skipped, so
    // a step holding none leaves both script lists as they were.
    void commitUndo(DocImageState*, Engine&, FBitmap::UndoAry* list) override {
        std::unique_ptr<FBitmap::UndoAry> owned(list);
        for (FBitmap::UndoBase* r : *owned) {
            auto* step = dynamic_cast<FBitmap::UndoPath*>(r);
            if (!step || !step->pathUndo) continue;
            // Released because the change must live on in the script's list after the step that
            // held it.
            FStroke::Undo* change = step->pathUndo.release();
            undone.clear();
            // Compared with the newest step each time round, so two changes of one list can also
            // end up as a single step.
            if (!done.empty() && done.back()->canMerge(change)) {
                done.back()->merge(change);
                continue;
            }
            done.emplace_back(change);
        }
    }

    PathEngineLines::Steps& done;
    PathEngineLines::Steps& undone;
};

}  // namespace

class PathEngineHost {
  public:
    PathEngineHost(FStroke::Basis& path, PathEngineLines::Steps& done,
                   PathEngineLines::Steps& undone) {
        // The path drafter is installed before the engine is constructed and the maker cleared
        // straight after, so the setting spans this construction alone.
        Pinsel::installPathDrafter();
        engine = std::make_unique<PathEngineProbe>(&tool, done, undone);
        Pinsel::installDrafterMaker(nullptr);
        engine->documentRoot = &root;
        engine->drafter->setActivePath(&path);
    }
    ~PathEngineHost() {
        // The path belongs to the caller, so the drafter lets go of it before the engine is
        // destroyed.
        engine->drafter->setActivePath(nullptr);
        engine.reset();
    }

    // Declared before engine, which is given its address, so the tool is destroyed after it.
    PathEngineTool tool;
    FBitmapRoot root{1, 1};  // the engine runs its actions on a document root
    std::unique_ptr<PathEngineProbe> engine;
};

namespace {

Pinsel::Aid* pathEngineAid(const std::string& what, std::istringstream& in) {
    if (what == "select-all") return new Pinsel::AidSelectionAll(nullptr, 0, false);
    if (what == "deselect") return new Pinsel::AidSelectionOff(nullptr, 0, false);
    if (what == "connect-line") return new Pinsel::AidPathConnect(nullptr, false);
    if (what == "connect-curve") return new Pinsel::AidPathConnect(nullptr, true);
    if (what == "mirror") {
        std::string axis;
        if (!(in >> axis) || (axis != "lr" && axis != "tb")) return nullptr;
        return new Pinsel::AidModifyRev(nullptr, axis == "lr", axis == "tb");
    }
    if (what == "rotate") {
        float degrees = 0;
        if (!(in >> degrees)) return nullptr;
        // The script gives degrees and the action takes radians: 90 becomes about 1.5708.
        return new Pinsel::AidModifyRot(nullptr, degrees * std::numbers::pi_v<float> / 180.0f);
    }
    if (what == "scale") {
        float sx = 0, sy = 0;
        if (!(in >> sx >> sy)) return nullptr;
        return new Pinsel::AidModifyScale(nullptr, sx, sy);
    }
    return nullptr;
}

}  // namespace

PathEngineLines::PathEngineLines(FStroke::Basis& path, Steps& done, Steps& undone)
    : host(std::make_unique<PathEngineHost>(path, done, undone)) {}

// Defined here, where PathEngineHost is complete, as unique_ptr needs to delete it.
PathEngineLines::~PathEngineLines() = default;

bool PathEngineLines::runLine(const std::string& word, std::istringstream& in) {
    Pinsel::Engine& e = *host->engine;
    std::string what;
    if (!(in >> what)) return false;
    if (word == "aid") {
        Pinsel::Aid* action = pathEngineAid(what, in);
        if (!action) return false;
        e.runAid(action, 0);
        return true;
    }
    // Only copy passes on the engine's own result; the other four report just that the word was
    // known.
    if (what == "copy") return e.copy(nullptr, nullptr);
    if (what == "cut") e.cut(nullptr, nullptr);
    if (what == "clear") e.clear(nullptr, false);
    if (what == "paste") e.paste(nullptr, nullptr, nullptr, false, nullptr);
    if (what == "dup") e.duplicate(nullptr);
    return what == "cut" || what == "clear" || what == "paste" || what == "dup";
}

}  // namespace engine_probe
