#include "ui/panel/window/option_box_hooks.h"

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "ui/panel/boxes/cp_tool_box.h"

bool panelPathCommandReady(JQ::Pinsel::Engine* pinsel, int32_t mode) {
    if (!pinsel || mode < 0 || mode > 2) return false;
    const JQ::FBitmap* target = pinsel->target;
    // A layer with a path of its own is a text layer; a group has no pixels to draw on.
    if (!target || target->path || target->unbounded) return false;
    JQ::FStroke::Basis* path = pinsel->drafter ? pinsel->drafter->activePath() : nullptr;
    return path && path->next && !path->emptyList();
}

OptionBoxHooks panelOptionBoxHooks(CpToolBox& toolBox, JQ::CommandPanelEngine& engine) {
    OptionBoxHooks hooks;
    hooks.pathSubToolChanged = [&toolBox](int32_t id) { toolBox.pathSubToolChanged(id); };
    hooks.textPathSubToolChanged = [&toolBox](int32_t id) { toolBox.textPathSubToolChanged(id); };
    hooks.filterSubToolChanged = [&toolBox](int32_t id) { toolBox.filterSubToolChanged(id); };
    hooks.pinsel = [&engine] { return engine.engine(); };
    hooks.pathCommandReady = [&engine](int32_t mode) {
        return panelPathCommandReady(engine.engine(), mode);
    };
    return hooks;
}
