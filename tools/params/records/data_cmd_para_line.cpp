/*
 * Builds the commands of three records that follow one pattern: check for a soft brush with a tip,
 * set up the compositor and gesture, then prepare the tip and join all three in lineToolCommand.
 * They differ in the gesture and in the options that reach it. The tip comes from the brush passed
 * in, not from the record, so it is prepared anew and handed to the command on each build.
 */
#include "tools/params/records/data_cmd_para_line.h"

#include "engine/pinsel/pen/form_pen.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

// Works on the brush's own tip, not on a copy, so the changes stay with the brush and the next
// tool that uses it has to prepare the tip for itself.
Pinsel::FormPen* lineToolTip(DataBrushParaBase* brush) {
    DataBrushParaBase* tip = brushOfKind(brush, brushKindSoft);
    Pinsel::FormPen* form = tip ? tip->form() : nullptr;
    if (!form) return nullptr;
    preparePlainTip(*form);
    tip->buildTip();
    // Set after buildTip, so full intensity stands whatever the rebuild leaves there.
    form->block.density = 0xFFFF;
    return form;
}

// The command over the parts, its form following the brush given to this build.
static Pinsel::Cmd* lineToolCommand(std::unique_ptr<Pinsel::CmdStd>& slot,
                                    Pinsel::ComposeBitmap& compose, Pinsel::UI& gesture,
                                    Pinsel::FormPen& form) {
    Pinsel::CmdStd& command = assembleCommand(slot, &compose, &gesture, &form);
    // The slot outlives a build, and the next build may bring another brush. Without this
    // assignment a kept command could still point at the earlier brush's tip.
    command.shape = &form;
    return &command;
}

DataCmdParaLine::DataCmdParaLine() : DataCmdParaFields(kToolId) {}

DataCmdParaLine::~DataCmdParaLine() = default;

Pinsel::Cmd* DataCmdParaLine::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                        DataColorParaBase* colour, DataToneParaBase* tone) {
    // Tests the same conditions under which lineToolTip returns null, which is what permits its
    // result to be dereferenced unchecked at the end. Keep the two in step.
    if (!brushOfKind(brush, brushKindSoft) || !brush->form()) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIDrag& gesture = makeOnce(drag_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    applyDragOptions(gesture, values.operation, values.condition, values.fixedWidth,
                     values.fixedHeight);
    return lineToolCommand(command_, comp, gesture, *lineToolTip(brush));
}

void DataCmdParaLine::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setCondition(toolId, values.condition);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
    box.setFixedSize(toolId, values.fixedWidth, values.fixedHeight);
}

DataCmdParaFan4::DataCmdParaFan4() : DataCmdParaFields(kToolId) {}

DataCmdParaFan4::~DataCmdParaFan4() = default;

Pinsel::Cmd* DataCmdParaFan4::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                        DataColorParaBase* colour, DataToneParaBase* tone) {
    // Tested up front as for the line, so a refused build leaves the compositor, the gesture and
    // the brush's tip untouched.
    if (!brushOfKind(brush, brushKindSoft) || !brush->form()) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIFan& gesture = makeOnce(fan_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    return lineToolCommand(command_, comp, gesture, *lineToolTip(brush));
}

// Sends just the two options that buildTool reads; this gesture takes no setting from the record.
void DataCmdParaFan4::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
}

DataCmdParaFan::DataCmdParaFan() : DataCmdParaFields(kToolId) {}

DataCmdParaFan::~DataCmdParaFan() = default;

Pinsel::Cmd* DataCmdParaFan::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                       DataColorParaBase* colour, DataToneParaBase* tone) {
    if (!brushOfKind(brush, brushKindSoft) || !brush->form()) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIFan2& gesture = makeOnce(fan_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    // Zero gives a single arc, and any other code, such as 1 or 2, turns continuous on. The
    // gesture is kept between builds, so the flag is written each time; otherwise going back to 0
    // would not clear it.
    gesture.continuous = values.operation != 0;
    return lineToolCommand(command_, comp, gesture, *lineToolTip(brush));
}

void DataCmdParaFan::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
}

}  // namespace JQ
