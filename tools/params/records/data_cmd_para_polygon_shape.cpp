/*
 * Turns the stored options of two polygon tools into paint commands and reports those options to
 * the option box. A build sets up the compositor from colour, tone, opacity and blend mode,
 * readies the form, then lets the operation select the command over both. Filling the option box
 * reads only stored values, so it needs no earlier build.
 */
#include "tools/params/records/data_cmd_para_polygon_shape.h"

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaFramePolygon::DataCmdParaFramePolygon() : DataCmdParaFields(kToolId) {}

DataCmdParaFramePolygon::~DataCmdParaFramePolygon() = default;

Pinsel::Cmd* DataCmdParaFramePolygon::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                                DataColorParaBase* colour, DataToneParaBase* tone) {
    // The stroke width comes from the brush, so this test stands before any part is made or
    // changed.
    if (!brush) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::FormPolygonLine& shape = makeOnce(form_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    // Condition 0 closes the outline; every other value leaves it open.
    shape.closed = values.condition == 0 ? 1 : 0;
    // An odd width puts its middle pixel on the inner side.
    const int32_t width = brush->diameter();
    // Width 5 gives 3 on the left and 2 on the right, width 4 gives 2 and 2. Subtracting the inner
    // half keeps the sum equal to the brush diameter.
    const int32_t inner = (width + 1) / 2;
    shape.leftWidth = static_cast<float>(inner);
    shape.rightWidth = static_cast<float>(width - inner);
    return commands_.select(values.operation, &comp, &shape);
}

void DataCmdParaFramePolygon::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setCondition(toolId, values.condition);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
}

DataCmdParaFillPolygon::DataCmdParaFillPolygon() : DataCmdParaFields(kToolId) {}

DataCmdParaFillPolygon::~DataCmdParaFillPolygon() = default;

// Engine and brush are ignored, so unlike the frame this also builds without a brush.
Pinsel::Cmd* DataCmdParaFillPolygon::buildTool(Pinsel::Engine*, DataBrushParaBase*,
                                               DataColorParaBase* colour, DataToneParaBase* tone) {
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::FormPolygon& shape = makeOnce(form_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    return commands_.select(values.operation, &comp, &shape);
}

void DataCmdParaFillPolygon::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
}

}  // namespace JQ
