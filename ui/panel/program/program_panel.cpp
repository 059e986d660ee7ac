#include "ui/panel/program/program_panel.h"

#include "app/prefs/zud_regist.h"
#include "books/pinsel/uzud_pinsel.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "tools/params/data_color_para_base.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/colour/picker/color_picker_box.h"
#include "ui/panel/engine/pinsel_panel_engine.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

class RegistPanelPreferences : public JQ::CommandPanelPreferences {
  public:
    bool mouseBrushSize() const override { return getRegist().mouseBrushSize == 1; }
    bool mouseBrushShow() const override { return getRegist().mouseBrushShow == 1; }
};

// Tells no box: the stand-in model has none.
class NoPanelBoxes : public JQ::CommandPanelBoxes {};

CCommandPanelWnd*& programWindow() {
    static CCommandPanelWnd* window = nullptr;
    return window;
}

// Index 3 is the place createBoxes gives the colour box. A window without its boxes yields null,
// as the cast of a null pointer does, and the callers then take their other path.
CpColorBox* programColourBox() {
    CCommandPanelWnd* window = programWindow();
    return window ? dynamic_cast<CpColorBox*>(window->box(3)) : nullptr;
}

bool standInMade = false;

JQ::CCommandPanel& standInPanel() {
    // Made after the engine and its seam, so it goes before them at the end.
    JQ::CommandPanelEngine& engine = programPanelEngine();
    static NoPanelBoxes boxes;
    static JQ::CCommandPanel panel(engine, boxes, programPanelPreferences());
    // The initialiser runs once, so later calls do not put the default tool back over the one
    // chosen since.
    static const bool started = [] {
        standInMade = true;
        panel.selectTool(JQ::CCommandPanel::kDefaultTool);
        return true;
    }();
    (void)started;
    return panel;
}

}  // namespace

UZudPinsel& getPinsel() {
    // The engine makes its drafter as it is built: whoever asks for it first, it edits paths.
    [[maybe_unused]] static const bool drafterMaker = (JQ::Pinsel::installPathDrafter(), true);
    static UZudPinsel engine;
    return engine;
}

JQ::CommandPanelEngine& programPanelEngine() {
    static PinselPanelEngine seam(getPinsel());
    return seam;
}

const JQ::CommandPanelPreferences& programPanelPreferences() {
    static const RegistPanelPreferences preferences;
    return preferences;
}

JQ::CCommandPanel& getCommandPanel() {
    if (CCommandPanelWnd* window = programWindow()) return window->model();
    return standInPanel();
}

void setProgramCommandPanel(CCommandPanelWnd* window) {
    programWindow() = window;
    if (!window && standInMade) standInPanel().rebuildTool();
}

CCommandPanelWnd* programCommandPanel() {
    return programWindow();
}

void setPanelDrawingColour(const JQ::ColorSpec& colour) {
    if (CpColorBox* box = programColourBox()) {
        box->setColor(colour);
        return;
    }
    // Reached without a colour box, so the record is written directly and the tool rebuilt here.
    JQ::CCommandPanel& panel = getCommandPanel();
    panel.colour().setColor1(colour);
    panel.rebuildTool();
}

void pushPanelColourHistory() {
    if (CpColorBox* box = programColourBox())
        if (CpColorPickerBox* picker = box->picker()) picker->pushHistory();
}
