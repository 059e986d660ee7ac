/*
 * Builds a small palette of seven tools, six of them backed by an engine command, and keeps the
 * current tool in step with the command installed in the shared painting engine. Choosing a tool
 * finds its record by id, stores the record's index and passes the matching command to the engine.
 * The eyedropper writes the colour it reads back into the panel, where it becomes the brush's
 * colour source; brush and eraser share one pen and one shape. Engine and panel are single objects
 * made on first use, and the engine must be made first because the panel's destructor still calls
 * it.
 */
#include "ui/view/view_tools.h"

#include "tools/params/panel/zoom_step.h"

#include <algorithm>
#include <cmath>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_rect.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

namespace {

using JQ::Pinsel::Engine;

// The eyedropper: while the button is down, the composite colour under the pointer becomes the
// drawing colour.
class ToolPickColorCmd : public JQ::Pinsel::Cmd {
  public:
    explicit ToolPickColorCmd(CCommandPanel& panel) : panel_(panel) {}
    void buttonDown(DocImageState*, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                    int32_t) override {
        down_ = true;
        pick(engine, p);
    }
    void mouseMove(DocImageState*, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                   int32_t) override {
        // Moves also arrive with no button down; those must leave the drawing colour alone.
        if (down_) pick(engine, p);
    }
    void buttonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override {
        down_ = false;
    }

  private:
    void pick(Engine& engine, const TmpPoint& p) {
        JQ::FBitmap* root = engine.displayRoot;
        // Negative points are refused before the cast, because truncation would turn -0.5 into
        // pixel 0.
        if (!root || p.x < 0 || p.y < 0) return;
        const auto x = static_cast<int32_t>(p.x);
        const auto y = static_cast<int32_t>(p.y);
        if (x >= root->width || y >= root->height) return;
        JQ::RgbTiles colour;
        JQ::PixBlk16 coverage;
        // Only the 64 by 64 tile holding the point is rendered, at full scale. For x = 200 the
        // tile starts at 200 & ~63 = 192 and the pixel within it is 200 & 63 = 8.
        JQ::renderTile(*root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
        panel_.setDrawingColor(colour.r.getPix(x & 63, y & 63), colour.g.getPix(x & 63, y & 63),
                               colour.b.getPix(x & 63, y & 63));
    }
    CCommandPanel& panel_;
    bool down_ = false;
};

// The loupe: a click zooms one step in (with Ctrl or the right button out); a drag zooms to the
// dragged rectangle.
class ToolLoupeCmd : public JQ::Pinsel::Cmd {
  public:
    void buttonDown(DocImageState*, Engine&, const TmpPoint& p, int32_t, int32_t,
                    int32_t) override {
        from_ = p;
    }
    void buttonUp(DocImageState*, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                  int32_t) override {
        // Control is read at the release, not at the press. With it the start of the drag is
        // dropped and the release point stands for both corners; otherwise press and release go on
        // as the two corners, which coincide for a plain click.
        if (engine.modifiers & JQ::Pinsel::modControl)
            engine.zoom(2, p, p);
        else
            engine.zoom(3, from_, p);
    }

  private:
    TmpPoint from_{};
};

}  // namespace

// Owns the commands and everything they point to. The engine and the commands keep plain pointers
// into this object, so it stays at one address behind the panel's unique_ptr.
struct CCommandPanel::Tools {
    explicit Tools(CCommandPanel& panel) : picker(panel) {
        colour = std::make_unique<JQ::FBitmapSimpleColor>(JQ::FColor16(0, 0, 0, 0xFFFF));
        paint.colorSource = colour.get();
        pen.block.smooth = 0;
        records = {{
            {kToolBrush, kInputEngine},
            {kToolEraser, kInputEngine},
            {kToolSelectRect, kInputEngine},
            {kToolSelectOval, kInputEngine},
            {kToolEyedropper, kInputEyedropper},
            {kToolLoupe, kInputEngine},
            {kToolHandId, kInputHand},
        }};
    }
    // The hand has a record but no command, so it ends in the default branch like an unknown id
    // and the engine is left without a command.
    JQ::Pinsel::Cmd* commandOf(int32_t id) {
        switch (id) {
            case kToolBrush:
                return &brush;
            case kToolEraser:
                return &eraser;
            case kToolSelectRect:
                return &selectRect;
            case kToolSelectOval:
                return &selectOval;
            case kToolEyedropper:
                return &picker;
            case kToolLoupe:
                return &loupe;
            default:
                return nullptr;
        }
    }

    std::unique_ptr<JQ::FBitmapSimpleColor> colour;
    std::array<uint16_t, 3> rgb{0, 0, 0};
    JQ::Pinsel::ComposeBitmap paint;
    JQ::Pinsel::ComposeErase erase;
    JQ::Pinsel::ComposeSelection selection;
    JQ::Pinsel::UIPen pen;
    JQ::Pinsel::UIDrag drag;
    std::unique_ptr<JQ::Pinsel::FormPen> penForm = std::make_unique<JQ::Pinsel::FormPen>(15.0f, 25);
    JQ::Pinsel::FormRect rectForm;
    JQ::Pinsel::FormOval ovalForm;
    // The commands take raw pointers to members declared above them. Members are built in
    // declaration order, so penForm must stay above brush and eraser, or get() would read a
    // pointer that is not yet built.
    JQ::Pinsel::CmdStd brush{&paint, &pen, penForm.get()};
    JQ::Pinsel::CmdStd eraser{&erase, &pen, penForm.get()};
    JQ::Pinsel::CmdStd selectRect{&selection, &drag, &rectForm};
    JQ::Pinsel::CmdStd selectOval{&selection, &drag, &ovalForm};
    ToolPickColorCmd picker;
    ToolLoupeCmd loupe;
    std::array<DataCmdParaBase, 7> records;
};

CCommandPanel::CCommandPanel() : tools_(std::make_unique<Tools>(*this)) {}

CCommandPanel::~CCommandPanel() {
    UZudPinsel& engine = getPinsel();
    // The commands die with tools_ right after this body, so the engine must let go of one that is
    // still installed. The null test keeps the hand, whose command is null, from matching an
    // engine that has none.
    for (const DataCmdParaBase& r : tools_->records)
        if (engine.command && engine.command == tools_->commandOf(r.id))
            engine.setCommand(nullptr, 0);
}

bool CCommandPanel::selectTool(int32_t id) {
    current_ = -1;
    for (size_t i = 0; i < tools_->records.size(); ++i)
        if (tools_->records[i].id == id) current_ = static_cast<int32_t>(i);
    // For an unknown id the index is -1 and a null command is installed, which takes the former
    // tool's command out of the engine.
    getPinsel().setCommand(current_ >= 0 ? tools_->commandOf(id) : nullptr, id);
    return current_ >= 0;
}

DataCmdParaBase* CCommandPanel::currentTool() {
    return current_ >= 0 ? &tools_->records[size_t(current_)] : nullptr;
}

void CCommandPanel::switchToolTemporarily(int32_t id) {
    const int32_t before = current_;
    for (size_t i = 0; i < tools_->records.size(); ++i) {
        // An id without a record changes nothing: the current tool, the remembered one and the
        // engine's command all stay.
        if (tools_->records[i].id != id) continue;
        switched_ = before;
        current_ = static_cast<int32_t>(i);
        getPinsel().setCommand(tools_->commandOf(id), id);
        return;
    }
}

void CCommandPanel::restoreSwitchedTool() {
    // Meant to follow a switch. If none came before, switched_ is -1 and the panel is left with no
    // current tool and the engine with no command.
    current_ = switched_;
    switched_ = -1;
    const DataCmdParaBase* tool = currentTool();
    getPinsel().setCommand(tool ? tools_->commandOf(tool->id) : nullptr, tool ? tool->id : 0);
}

double CCommandPanel::nextZoomFactor(double scale, bool up) const {
    return JQ::nextZoomFactor(scale, up, zoomStepSetting);
}

void CCommandPanel::setDrawingColor(uint16_t red, uint16_t green, uint16_t blue) {
    tools_->rgb = {red, green, blue};
    auto colour = std::make_unique<JQ::FBitmapSimpleColor>(JQ::FColor16(red, green, blue, 0xFFFF));
    // The brush is pointed at the new colour before the move below destroys the old one, so
    // colorSource does not dangle in between.
    tools_->paint.colorSource = colour.get();
    tools_->colour = std::move(colour);
}

std::array<uint16_t, 3> CCommandPanel::drawingColor() const {
    return tools_->rgb;
}

void CCommandPanel::setBrushRadius(float radius) {
    auto form = std::make_unique<JQ::Pinsel::FormPen>(radius, 25);
    // Both commands share the one shape, so both are moved to the new form before the assignment
    // below frees the old one.
    tools_->brush.shape = form.get();
    tools_->eraser.shape = form.get();
    tools_->penForm = std::move(form);
}

UZudPinsel& getPinsel() {
    static UZudPinsel engine;
    return engine;
}

CCommandPanel& getCommandPanel() {
    // The engine first, so that it outlives the panel that uninstalls its commands.
    getPinsel();
    static CCommandPanel panel;
    // A static initialiser, so the brush is chosen at the first call only; later calls leave the
    // user's tool as it is.
    static const bool started = panel.selectTool(kToolBrush);
    (void)started;
    return panel;
}
