/*
 * Turns a record's shape options into a command. buildTool creates the compositor, drag gesture
 * and form once, writes the current values into them on each build and joins them through
 * assembleCommand, so the command works on parts the record owns. fillOptionBox carries the same
 * values the other way, to the option box.
 */
#include "tools/params/records/data_cmd_para_drag_shape.h"

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

template <class Form>
DataCmdParaDragShape<Form>::~DataCmdParaDragShape() = default;

template <class Form>
Pinsel::Cmd* DataCmdParaDragShape<Form>::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                                   DataColorParaBase* colour,
                                                   DataToneParaBase* tone) {
    // Decided at compile time, so the fill forms accept a null brush; for the frames this check
    // also guards the diameter read further down.
    if constexpr (kFrame) {
        if (!brush) return nullptr;
    }
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIDrag& gesture = makeOnce(drag_);
    Form& shape = makeOnce(form_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    applyDragOptions(gesture, values.operation, values.condition, values.fixedWidth,
                     values.fixedHeight);
    applyShapeCorner(shape, values.corner);
    if constexpr (kFrame) shape.lineWidth = static_cast<float>(brush->diameter());
    return &assembleCommand(command_, &comp, &gesture, &shape);
}

template <class Form>
void DataCmdParaDragShape<Form>::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setCondition(toolId, values.condition);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
    // The null pointer carries only the form's type, so the box can be filled before any form
    // exists.
    fillShapeCorner(box, toolId, static_cast<const Form*>(nullptr), values.corner);
    box.setFixedSize(toolId, values.fixedWidth, values.fixedHeight);
}

// The member bodies live in this source file, so each form must be instantiated here and declared
// extern in the header; a new form needs a line in both.
template class DataCmdParaDragShape<Pinsel::FormRectLine>;
template class DataCmdParaDragShape<Pinsel::FormOvalLine>;
template class DataCmdParaDragShape<Pinsel::FormRect>;
template class DataCmdParaDragShape<Pinsel::FormOval>;

}  // namespace JQ
