/*
 * Refreshes every part on each build, then picks the compositor by condition and the gesture and
 * form by operation. Each pairing has its own slot in commands_. The pen is shared with the option
 * setters, which may create it before the first build.
 */
#include "tools/params/records/data_cmd_para_eraser.h"

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaEraser::DataCmdParaEraser() : DataCmdParaFields(kToolId) {}

DataCmdParaEraser::~DataCmdParaEraser() = default;

Pinsel::Cmd* DataCmdParaEraser::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                          DataColorParaBase* colour, DataToneParaBase* tone) {
    if (!brush) return nullptr;
    Pinsel::ComposeErase& erase = makeOnce(erase_);
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIPen& pen = makeOnce(pen_);
    Pinsel::UIDrag& drag = makeOnce(drag_);
    Pinsel::UILasso& lasso = makeOnce(lasso_);
    Pinsel::FormRect& rect = makeOnce(rect_);
    Pinsel::FormOval& oval = makeOnce(oval_);
    Pinsel::FormPolygon& polygon = makeOnce(polygon_);
    FBitmap* background = colour ? colour->eraseSource() : nullptr;
    erase.eraseSource = background;
    applyComposeOpacity(erase, values.opacity);
    // The eraser has no blend option, so the blend code is fixed at 0.
    setupComposeColor(comp, colour, tone, values.opacity, 0);
    // Comes after the colour setup so that the background is the source that stands; without a
    // colour record it is null.
    comp.colorSource = background;

    Pinsel::FormPen* tip = brush->form();
    if (tip) preparePlainTip(*tip);
    const bool transparent = values.condition == 1;
    Pinsel::Compose* target = transparent ? static_cast<Pinsel::Compose*>(&erase) : &comp;
    // Slots 0 to 3 erase to transparency and 4 to 7 paint the background. Operation 2 uses slot 2
    // with condition 1, but slot 6 with condition 0.
    const size_t first = transparent ? 0 : 4;
    switch (values.operation) {
        case 0: {
            if (!brushOfKind(brush, brushKindSoft) || !tip) return nullptr;
            if (transparent) pen.block.air = 0;
            brush->buildTip();
            // Written after the tip is rebuilt, so full intensity is what the command finds.
            tip->block.density = 0xFFFF;
            Pinsel::CmdStd& command = assembleCommand(commands_[first], target, &pen, tip);
            // The tip comes from the brush, which may differ from the last build's, so the command
            // is pointed at it again. The other operations use forms the record owns and need no
            // such step.
            command.shape = tip;
            return &command;
        }
        case 1:
            return &assembleCommand(commands_[first + 1], target, &drag, &rect);
        case 2:
            return &assembleCommand(commands_[first + 2], target, &drag, &oval);
        case 3:
            return &assembleCommand(commands_[first + 3], target, &lasso, &polygon);
        default:
            return nullptr;
    }
}

void DataCmdParaEraser::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setCondition(toolId, values.condition);
    box.setOpacity(toolId, values.opacity);
}

// Works before any build: the pen is made here if missing, and buildTool goes on with the same
// one.
void DataCmdParaEraser::setSnapOff(bool off) {
    applyPenSnapOff(makeOnce(pen_), off);
}

void DataCmdParaEraser::setPenOptions(bool sizeCursor, bool alwaysShow) {
    applyPenCursorOptions(makeOnce(pen_), sizeCursor, alwaysShow);
}

}  // namespace JQ
