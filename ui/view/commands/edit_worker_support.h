#pragma once
// What the Edit and Select workers reach through the view: the painting engine, the image state,
// the main window as the clipboard's owner, the current tool, and the layer and channel books,
// whose adding of a new layer or a display mask the books install (unset: the commands that need
// them stay greyed).

#include <cstdint>
#include <functional>

class CZudView;
class DocImageState;
class UZudPinsel;

namespace JQ::Pinsel {
class Aid;
}

// The path tool and the text-path tool: paste into the selection, load into the selection and
// the selection-to-layer commands are off while either is current.
inline constexpr int32_t kPathToolId = 2616;
inline constexpr int32_t kTextPathToolId = 2740;

UZudPinsel& commandEngine(CZudView& view);
bool pathToolCurrent();
// The main window's handle for the actions that own the clipboard, or null.
void* commandMainWindow();
// Runs the action on the view's document (the engine files its undo step); the engine owns it.
void runCommandAid(CZudView& view, JQ::Pinsel::Aid* aid);

struct EditBookHooks {
    // The layer book adds a new layer above the current one and makes it the engine's target;
    // answers kCommandDone, or kCommandNotApplicable when it added none.
    std::function<int(CZudView&)> addNewLayer;
    // The channel book gives the current layer a display mask.
    std::function<void(CZudView&)> addMask;
};
EditBookHooks& editBookHooks();
