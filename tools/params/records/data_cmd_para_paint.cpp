/*
 * Prepares three compositors, two gestures and one flood form on each build, then picks a
 * compositor by condition and a gesture by operation. The single flood form serves all six
 * commands, so its settings are common to them. setReference may come before the first build: it
 * gives the layer to reference_, which buildTool passes on to the form's setup.
 */
#include "tools/params/records/data_cmd_para_paint.h"

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaPaint::DataCmdParaPaint() : DataCmdParaFields(kToolId) {}

DataCmdParaPaint::~DataCmdParaPaint() = default;

// Copies field by field instead of assigning a fresh block, so useReference and evaluationTarget
// survive. A new option must be listed here to be reset.
void DataCmdParaPaint::reset() {
    const PaintCanBlock fresh;
    values.operation = fresh.operation;
    values.condition = fresh.condition;
    values.opacity = fresh.opacity;
    values.blendMode = fresh.blendMode;
    values.tolerance = fresh.tolerance;
    values.antialias = fresh.antialias;
    values.rangeExtension = fresh.rangeExtension;
}

Pinsel::Cmd* DataCmdParaPaint::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                         DataColorParaBase* colour, DataToneParaBase* tone) {
    if (!brush) return nullptr;
    Pinsel::FormFlood& form = makeOnce(flood_);
    Pinsel::UISingle& click = makeOnce(click_);
    Pinsel::UILasso& lasso = makeOnce(lasso_);
    Pinsel::ComposeBitmap& draw = makeOnce(draw_);
    Pinsel::ComposeBitmap& background = makeOnce(background_);
    Pinsel::ComposeErase& erase = makeOnce(erase_);
    setupComposeColor(draw, colour, tone, values.opacity, values.blendMode);
    setupComposeColor(background, colour, tone, values.opacity, values.blendMode);
    // Overrides the source after the common setup; opacity and blend mode stay the same as for the
    // drawing colour.
    background.colorSource = colour ? colour->eraseSource() : nullptr;
    applyComposeOpacity(erase, values.opacity);
    // The brush is dereferenced here, hence the null check at the top. The braced values are
    // matched by position, so their order matters.
    setupFloodForm(form, reference_, *brush,
                   {values.useReference, values.evaluationTarget, values.tolerance,
                    values.antialias, values.rangeExtension});

    Pinsel::Compose* const composers[] = {&draw, &background, &erase};
    // Must precede the array index below. The parts have already been refreshed when a condition
    // is refused here.
    if (values.condition < 0 || values.condition > 2) return nullptr;
    const bool dragged = values.operation == 1;
    // A click with condition 2 uses slot 2, and a drag with it uses 3 + 2 = 5, the last of the
    // six. Any operation other than 1 counts as a click.
    const size_t slot = (dragged ? 3 : 0) + static_cast<size_t>(values.condition);
    Pinsel::UI* gesture = dragged ? static_cast<Pinsel::UI*>(&lasso) : &click;
    return &assembleCommand(commands_[slot], composers[values.condition], gesture, &form);
}

void DataCmdParaPaint::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setCondition(toolId, values.condition);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
    box.setTolerance(toolId, values.tolerance);
    box.setAntialias(toolId, values.antialias);
    box.setRangeExtension(toolId, values.rangeExtension);
}

void DataCmdParaPaint::setReference(FBitmap* layer) {
    reference_.setLayer(layer);
    // Makes the flood form if no build has done so yet, and attaches with the flag as it is now;
    // buildTool passes the flag again with its value at that time.
    reference_.attach(makeOnce(flood_), values.useReference.value != 0);
}

}  // namespace JQ
