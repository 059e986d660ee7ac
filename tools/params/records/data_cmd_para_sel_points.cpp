/*
 * Builds the selection commands for outlines made of points and reports the stored options to the
 * option box. Both builds set the compositor's mode and feather radius, ready their form, and let
 * the operation select the command over the two. The lasso has more to pass on, since its form
 * also takes the flood settings.
 */
#include "tools/params/records/data_cmd_para_sel_points.h"

#include "tools/params/cmd/build_conventions.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaSelPolygon::DataCmdParaSelPolygon() : DataCmdParaFields(kToolId) {}

DataCmdParaSelPolygon::~DataCmdParaSelPolygon() = default;

Pinsel::Cmd* DataCmdParaSelPolygon::buildTool(Pinsel::Engine*, DataBrushParaBase*,
                                              DataColorParaBase*, DataToneParaBase*) {
    Pinsel::ComposeSelection& comp = makeOnce(compose_);
    Pinsel::FormPolygon& shape = makeOnce(form_);
    comp.selectionMode = selectionFunction(values.function);
    comp.featherRadius = values.blur;
    // The polygon form takes no options from the block; only the compositor and the choice of
    // command depend on it.
    return commands_.select(values.operation, &comp, &shape);
}

void DataCmdParaSelPolygon::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setBlur(toolId, values.blur);
    box.setFunction(toolId, values.function);
}

DataCmdParaSelLasso::DataCmdParaSelLasso() : DataCmdParaFields(kToolId) {}

DataCmdParaSelLasso::~DataCmdParaSelLasso() = default;

Pinsel::Cmd* DataCmdParaSelLasso::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                            DataToneParaBase*) {
    Pinsel::ComposeSelection& comp = makeOnce(compose_);
    Pinsel::FormFloodLassoClip& shape = makeOnce(form_);
    comp.selectionMode = selectionFunction(values.function);
    comp.featherRadius = values.blur;
    // Any condition other than 0 sets the flag, not just 1.
    shape.selectGlobally = values.condition != 0;
    // Only the low 16 bits reach the form: 4096 stays 4096, while 65537 would become 1. The stored
    // value is left as it is.
    shape.tolerance = values.tolerance & 0xFFFF;
    shape.edgeWidth = values.antialias;
    return commands_.select(values.operation, &comp, &shape);
}

// Sends the values as stored, so the tolerance shown is the one before the build's 16-bit mask.
void DataCmdParaSelLasso::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setCondition(toolId, values.condition);
    box.setBlur(toolId, values.blur);
    box.setFunction(toolId, values.function);
    box.setTolerance(toolId, values.tolerance);
    box.setAntialias(toolId, values.antialias);
}

}  // namespace JQ
