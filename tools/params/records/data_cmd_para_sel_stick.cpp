/*
 * Builds a flood selection that starts from a click or a dragged outline. Both gestures share one
 * flood form and one compositor but have separate commands, and the operation decides which is
 * returned. The reference layer can arrive before or after a build, as both paths work on the same
 * form.
 */
#include "tools/params/records/data_cmd_para_sel_stick.h"

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaSelStick::DataCmdParaSelStick() : DataCmdParaFields(kToolId) {}

DataCmdParaSelStick::~DataCmdParaSelStick() = default;

// Runs through the setters instead of assigning a fresh block, which would overwrite useReference
// and evaluationTarget as well.
void DataCmdParaSelStick::reset() {
    setOperation(0);
    setFunction(0);
    setTolerance(0);
    setAntialias(1);
    setRangeExtension(0);
}

Pinsel::Cmd* DataCmdParaSelStick::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                            DataColorParaBase*, DataToneParaBase*) {
    if (!brush) return nullptr;
    Pinsel::ComposeSelection& comp = makeOnce(compose_);
    makeOnce(click_);
    makeOnce(lasso_);
    Pinsel::FormFlood& form = makeOnce(flood_);
    comp.selectionMode = selectionFunction(values.function);
    // Needs the brush, hence the null test above. The useReference value left in the block here is
    // what setReference reads later.
    setupFloodForm(form, reference_, *brush,
                   {values.useReference, values.evaluationTarget, values.tolerance,
                    values.antialias, values.rangeExtension});
    // Operation 1 takes the dragged outline; any other value falls back to the click.
    if (values.operation == 1) return &assembleCommand(dragCommand_, &comp, lasso_.get(), &form);
    return &assembleCommand(clickCommand_, &comp, click_.get(), &form);
}

void DataCmdParaSelStick::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setFunction(toolId, values.function);
    box.setTolerance(toolId, values.tolerance);
    box.setAntialias(toolId, values.antialias);
    box.setRangeExtension(toolId, values.rangeExtension);
}

// The layer is stored first because the attach works from the stored one. makeOnce lets this run
// before any build.
void DataCmdParaSelStick::setReference(FBitmap* layer) {
    reference_.setLayer(layer);
    reference_.attach(makeOnce(flood_), values.useReference.value != 0);
}

}  // namespace JQ
