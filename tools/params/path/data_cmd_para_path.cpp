/*
 * Turns the stored blocks of the path and path-text tools into engine work. Building a tool looks
 * up the block's sub-tool id among the record's command slots, creates the command if its slot is
 * empty and hands back a pointer the record still owns. The option box's path buttons go another
 * way: they copy opacity and blend mode into the engine, then run an aid for the chosen mode if
 * the target and the path allow it. Filling the option box sends the block's values out under the
 * tool's id.
 */
#include "tools/params/path/data_cmd_para_path.h"

#include "engine/pinsel/actions/aid_path_connect.h"
#include "engine/pinsel/actions/aid_path_trace.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/stroke/commands/cmd_anchor.h"
#include "engine/stroke/commands/cmd_bez_in.h"
#include "engine/stroke/commands/cmd_edit.h"
#include "engine/stroke/commands/cmd_shape.h"
#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/seams/active_document.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

namespace {

// Each call makes a fresh stroke command and moves it into its wrapper, so the two groups share no
// inner command even where they use the same pair of types.
template <class Wrapper, class Inner>
std::unique_ptr<Pinsel::CmdPath> pathCommandOf() {
    return std::make_unique<Wrapper>(std::make_unique<Inner>());
}

// The command of a path sub-tool, by its index from 2628.
std::unique_ptr<Pinsel::CmdPath> pathSubToolCommand(size_t index) {
    using namespace Pinsel;
    // The case order is the id order, so moving a case changes which tool a stored id selects:
    // 2628 gives case 0, the edit command, and 2635 gives case 7, the handle editor. The default
    // serves index 8 (2636) alone, as subToolCommand lets nothing higher through.
    switch (index) {
        case 0:
            return pathCommandOf<CmdPathEdit, FStroke::CmdEdit>();
        case 1:
            return pathCommandOf<CmdPathEditObject, FStroke::CmdEditObject>();
        case 2:
            return pathCommandOf<CmdPathRect, FStroke::CmdRect>();
        case 3:
            return pathCommandOf<CmdPathOval, FStroke::CmdOval>();
        case 4:
            return pathCommandOf<CmdPathBezIn, FStroke::CmdBezIn>();
        case 5:
            return pathCommandOf<CmdPathPtIns, FStroke::CmdPtIns>();
        case 6:
            return pathCommandOf<CmdPathPtDel, FStroke::CmdPtDel>();
        case 7:
            return pathCommandOf<CmdPathEditHandle, FStroke::CmdEditHandle>();
        default:
            return pathCommandOf<CmdPathBezCut, FStroke::CmdBezCut>();
    }
}

// The command of a path-text sub-tool, by its index from 2741.
std::unique_ptr<Pinsel::CmdPath> textPathSubToolCommand(size_t index) {
    using namespace Pinsel;
    // The block's default id, 2743, is index 2 and so starts the group on the string command; the
    // default case is reached by index 3 (2744) only.
    switch (index) {
        case 0:
            return pathCommandOf<CmdPathEdit, FStroke::CmdEdit>();
        case 1:
            return pathCommandOf<CmdPathEditObject, FStroke::CmdEditObject>();
        case 2:
            return pathCommandOf<CmdPathString, FStroke::CmdString>();
        default:
            return pathCommandOf<CmdPathEditHandle, FStroke::CmdEditHandle>();
    }
}

// The sub-tool's command in its slot, made on first use; null for an id outside the group.
template <size_t N, class Make>
Pinsel::CmdPath* subToolCommand(std::array<std::unique_ptr<Pinsel::CmdPath>, N>& slots,
                                int32_t first, int32_t id, Make make) {
    // The low test comes first, so the subtraction can neither go negative nor overflow. With nine
    // slots from 2628, id 2636 gives 8 and passes, while 2637 gives 9 and returns null. The block
    // reader accepts any integer as a sub-tool id, so without this test a recorded step could
    // index outside the array.
    if (id < first || id - first >= static_cast<int32_t>(N)) return nullptr;
    const auto index = static_cast<size_t>(id - first);
    if (!slots[index]) slots[index] = make(index);
    return slots[index].get();
}

}  // namespace

DataCmdParaPath::DataCmdParaPath() : DataCmdParaFields(kToolId) {}

DataCmdParaPath::~DataCmdParaPath() = default;

Pinsel::Cmd* DataCmdParaPath::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                        DataToneParaBase*) {
    return subToolCommand(commands_, kFirstSubTool, values.subTool, pathSubToolCommand);
}

void DataCmdParaPath::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
    box.setPathSubTool(toolId, values.subTool);
}

DataCmdParaTextPath::DataCmdParaTextPath() : DataCmdParaFields(kToolId) {}

DataCmdParaTextPath::~DataCmdParaTextPath() = default;

Pinsel::Cmd* DataCmdParaTextPath::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                            DataToneParaBase*) {
    return subToolCommand(commands_, kFirstSubTool, values.subTool, textPathSubToolCommand);
}

void DataCmdParaTextPath::fillOptionBox(OptionBoxSeam& box) {
    box.setTextPathSubTool(toolId, values.subTool);
}

}  // namespace JQ

namespace JQ {

namespace {

// A layer with a path of its own is a text layer: path fills and traces do not draw on it.
bool pathRecordTextLayer(const FBitmap* layer) {
    // A null layer answers false here, so a caller that needs a target has to test for one
    // separately.
    return layer && layer->path != nullptr;
}

// The target can take a path's fill or trace and the drafter's path has at least one object.
bool pathRecordDrawable(Pinsel::Engine& pinsel) {
    FBitmap* target = pinsel.target;
    if (!target || pathRecordTextLayer(target) || target->unbounded) return false;
    FStroke::Basis* path = pinsel.drafter ? pinsel.drafter->activePath() : nullptr;
    // The first node is only the head of the list: a next link that is null or leads back to the
    // head means a path with no objects.
    return path && path->next && path->next != path;
}

}  // namespace

bool DataCmdParaPath::runPathCommand(int32_t mode, Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                                     DataColorParaBase*, DataToneParaBase*) {
    if (!pinsel) return true;
    const auto opacity = static_cast<uint16_t>(values.opacity);
    // Opacity and blend mode go into the engine ahead of the switch, so they are in place for
    // whichever aid runs, and they stay set even when the mode then runs nothing.
    pinsel->pathOpacity = opacity;
    pinsel->pathOpacityBitmap.reset();
    // Full opacity is marked by having no bitmap: 65535 leaves the pointer empty, 65534 makes one.
    // The reset above drops the bitmap of an earlier call, which would otherwise stay after a
    // return to full opacity.
    if (opacity < 0xFFFF) pinsel->pathOpacityBitmap = std::make_unique<FBitmapSimpleColor>(opacity);
    pinsel->pathBlendCode = blendCode(values.blendMode);
    DocImageState* doc = activeDocumentState();
    switch (mode) {
        case 0:
            if (pathRecordDrawable(*pinsel)) pinsel->runAid(new Pinsel::AidPathTraceFill(doc), 0);
            break;
        case 1:
            if (brush && pathRecordDrawable(*pinsel)) {
                brush->buildTip();
                // The form is fetched after buildTip, and a brush without one runs no trace. Full
                // density is written into the brush's own tip, not a copy, before the aid receives
                // it.
                if (Pinsel::FormPen* tip = brush->form()) {
                    tip->block.density = 0xFFFF;
                    pinsel->runAid(new Pinsel::AidPathTracePen(doc, tip), 0);
                }
            }
            break;
        case 2:
            if (pathRecordDrawable(*pinsel))
                pinsel->runAid(new Pinsel::AidPathTraceSelection(doc, 0), 0);
            break;
        case 3:
        case 4: {
            auto* drafter = dynamic_cast<Pinsel::PathDrafter*>(pinsel->drafter.get());
            // The tests run left to right with connect last, so it is called only for a target
            // that is no text layer, in path mode, with a PathDrafter; the cast gives null for
            // another kind of drafter or none. The aid runs only if connect answers true.
            if (!pathRecordTextLayer(pinsel->target) && pinsel->isPathMode() && drafter &&
                drafter->connect(true, nullptr, true))
                pinsel->runAid(new Pinsel::AidPathConnect(doc, mode == 3), 0);
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace JQ
