/*
 * Builds a selection command from a dragged shape, with one template body for both forms. The
 * stored block sets up compositor, gesture and form, which are then joined in a single command;
 * the corner value goes through helpers that are given the form type.
 */
#include "tools/params/records/data_cmd_para_sel_drag.h"

#include "tools/params/cmd/build_conventions.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

template <class Form>
DataCmdParaSelDrag<Form>::~DataCmdParaSelDrag() = default;

template <class Form>
Pinsel::Cmd* DataCmdParaSelDrag<Form>::buildTool(Pinsel::Engine*, DataBrushParaBase*,
                                                 DataColorParaBase*, DataToneParaBase*) {
    Pinsel::ComposeSelection& comp = makeOnce(compose_);
    Pinsel::UIDrag& gesture = makeOnce(drag_);
    Form& shape = makeOnce(form_);
    // The stored function is translated into the compositor's mode here, while the option box gets
    // it untranslated.
    comp.selectionMode = selectionFunction(values.function);
    comp.featherRadius = values.blur;
    applyDragOptions(gesture, values.operation, values.condition, values.fixedWidth,
                     values.fixedHeight);
    applyShapeCorner(shape, values.corner);
    return &assembleCommand(command_, &comp, &gesture, &shape);
}

template <class Form>
void DataCmdParaSelDrag<Form>::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setCondition(toolId, values.condition);
    box.setBlur(toolId, values.blur);
    box.setFunction(toolId, values.function);
    // The null pointer only carries the form type to the helper, so the box can be filled before
    // form_ exists.
    fillShapeCorner(box, toolId, static_cast<const Form*>(nullptr), values.corner);
    box.setFixedSize(toolId, values.fixedWidth, values.fixedHeight);
}

// The member bodies are visible only in this source file, so a further form needs its own
// instantiation here.
template class DataCmdParaSelDrag<Pinsel::FormRect>;
template class DataCmdParaSelDrag<Pinsel::FormOval>;

}  // namespace JQ
