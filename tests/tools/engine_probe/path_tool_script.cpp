/*
 * Drives the path tools from script lines by feeding presses, moves, keys and edit actions to a
 * drafter that works on the script's path. A tool line replaces the current tool, and the pointer
 * and key lines after it go to the drafter. Edit lines build an action and hand it to runAid, or
 * reopen the text. Finished steps return through commitUndo into the caller's done list, so the
 * path and both lists must outlive the object.
 */
#include "tests/tools/engine_probe/path_tool_script.h"

#include <functional>
#include <map>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/stroke/actions/aid.h"
#include "engine/stroke/commands/cmd_anchor.h"
#include "engine/stroke/commands/cmd_bez_in.h"
#include "engine/stroke/commands/cmd_edit.h"
#include "engine/stroke/commands/cmd_shape.h"
#include "engine/stroke/drafter/drafter.h"
#include "engine/stroke/path_undo.h"
#include "tests/tools/engine_probe/path_text_command.h"

namespace engine_probe {

using namespace JQ;
using namespace JQ::FStroke;

// The probe as the drafter's host: finished steps go to the script's undo list.
class PathToolHost : public Drafter {
  public:
    PathToolHost(Basis& active, PathTools::Steps& doneSteps, PathTools::Steps& undoneSteps,
                 float scale)
        : done(doneSteps), undone(undoneSteps) {
        path = &active;
        // A scale of 0 or less makes no view, and the view pointer is then left as the base class
        // set it.
        if (scale > 0) {
            shownView = std::make_unique<View>(&active, 0);
            shownView->scale = scale;
            view = shownView.get();
        }
    }
    ~PathToolHost() override {
        // The tool goes first, so that its deactivate still finds the view and the path. The
        // borrowed pointers are cleared before the members, shownView among them, are destroyed.
        setTool(nullptr);
        view = nullptr;
        path = nullptr;
    }

    // The path-text tool and edit text ask for the script's text line.
    bool askTextAttributes(Array<Attr*>& list) override { return probeAskTextAttributes(list); }

    // A new step clears the undone ones, whether it merges or not. With three steps done, one that
    // merges leaves three and one that does not makes four, the list then being owned by done.
    void commitUndo(DocImageState*, UndoAry* list) override {
        undone.clear();
        if (!done.empty() && done.back()->canMerge(list)) {
            done.back()->merge(list);
            return;
        }
        done.emplace_back(list);
    }

    // The old tool is deactivated and deleted: undo steps of a pen outlive it.
    void setTool(std::unique_ptr<Cmd> next) {
        if (tool) tool->deactivate();
        // Cleared before the old tool is deleted, so command never points to a dead tool. The new
        // one is in place before activate runs.
        command = nullptr;
        tool = std::move(next);
        command = tool.get();
        if (tool) tool->activate();
        setCursorShape(1);
    }

    PathTools::Steps& done;
    PathTools::Steps& undone;
    std::unique_ptr<View> shownView;
    std::unique_ptr<Cmd> tool;
};

namespace {

bool toolNumbers(std::istringstream& in, float& a, float& b) {
    return static_cast<bool>(in >> a >> b);
}

// The table holds makers, not tools, so naming the same tool twice gives a fresh one without the
// state of the first. An unknown name gives null.
std::unique_ptr<Cmd> toolNamed(const std::string& name) {
    static const std::map<std::string, std::function<std::unique_ptr<Cmd>()>> tools = {
        {"path-edit", [] { return std::make_unique<CmdEdit>(); }},
        {"path-object", [] { return std::make_unique<CmdEditObject>(); }},
        {"path-handle", [] { return std::make_unique<CmdEditHandle>(); }},
        {"path-pen", [] { return std::make_unique<CmdBezIn>(); }},
        {"path-ins", [] { return std::make_unique<CmdPtIns>(); }},
        {"path-del", [] { return std::make_unique<CmdPtDel>(); }},
        {"path-cut", [] { return std::make_unique<CmdBezCut>(); }},
        {"path-rect", [] { return std::make_unique<CmdRect>(); }},
        {"path-oval", [] { return std::make_unique<CmdOval>(); }},
        {"path-text", [] { return std::make_unique<CmdString>(); }},
    };
    const auto found = tools.find(name);
    return found == tools.end() ? nullptr : found->second();
}

}  // namespace

PathTools::PathTools(Basis& path, Steps& done, Steps& undone, float scale)
    : host(std::make_unique<PathToolHost>(path, done, undone, scale)) {}

PathTools::~PathTools() = default;

// These words must match the branches of runLine: a word missing here would not be recognised as a
// tool line.
bool PathTools::isToolWord(const std::string& word) {
    for (const char* w : {"tool", "press", "move", "release", "dblclick", "key", "edit"})
        if (word == w) return true;
    return false;
}

// Stays true after the first successful tool line, since a later one with an unknown name keeps
// the tool already set.
bool PathTools::hasTool() const {
    return host->tool != nullptr;
}

bool PathTools::runLine(const std::string& word, std::istringstream& in) {
    PathToolHost& d = *host;
    if (word == "tool") {
        std::string name;
        if (!(in >> name)) return false;
        std::unique_ptr<Cmd> next = toolNamed(name);
        if (!next) return false;
        d.setTool(std::move(next));
        return true;
    }
    if (word == "press" || word == "move" || word == "release" || word == "dblclick") {
        float x = 0, y = 0;
        // Both coordinates are read before the drafter is called, so an incomplete line has no
        // effect on the path.
        if (!toolNumbers(in, x, y)) return false;
        const TmpPoint p{x, y};
        if (word == "press") d.buttonDown(nullptr, p);
        if (word == "move") d.mouseMove(nullptr, p);
        if (word == "release") d.buttonUp(nullptr, p);
        if (word == "dblclick") d.doubleClick(nullptr, p);
        return true;
    }
    if (word == "key") {
        std::string how, which;
        if (!(in >> how >> which) || (how != "down" && how != "up")) return false;
        // Zero stands for a name that is neither shift nor ctrl, which fails the line.
        int32_t key = 0;
        if (which == "shift") key = Drafter::keyShift;
        if (which == "ctrl") key = Drafter::keyControl;
        if (!key) return false;
        if (how == "down")
            d.keyDown(nullptr, key, 0);
        else
            d.keyUp(nullptr, key);
        return true;
    }
    if (word != "edit") return false;
    std::string what;
    if (!(in >> what)) return false;
    if (what == "text") {
        d.reEditText(nullptr);
        return true;
    }
    // The words exclude each other, so at most one action is made. For move 10 -5 it carries the
    // offset 10, -5, and missing numbers return before anything is allocated.
    Aid* action = nullptr;
    if (what == "copy") action = new AidEditCopy(nullptr);
    if (what == "cut") action = new AidEditCut(nullptr);
    if (what == "clear") action = new AidEditClear(nullptr);
    if (what == "paste") action = new AidEditPaste(nullptr);
    if (what == "dup") action = new AidEditDup(nullptr);
    if (what == "select-all") action = new AidEditSelectAll(nullptr);
    if (what == "select-none") action = new AidEditSelectOff(nullptr);
    if (what == "connect-line") action = new AidConnect(nullptr, false);
    if (what == "connect-curve") action = new AidConnect(nullptr, true);
    if (what == "move") {
        float dx = 0, dy = 0;
        if (!toolNumbers(in, dx, dy)) return false;
        action = new AidMove(nullptr, {dx, dy});
    }
    if (!action) return false;
    d.runAid(action);
    return true;
}

}  // namespace engine_probe
