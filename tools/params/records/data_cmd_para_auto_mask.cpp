#include "tools/params/records/data_cmd_para_auto_mask.h"

#include "engine/pinsel/pen/form_pen.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaAutoMask::DataCmdParaAutoMask() : DataCmdParaFields(kToolId) {}

DataCmdParaAutoMask::~DataCmdParaAutoMask() = default;

Pinsel::Cmd* DataCmdParaAutoMask::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                            DataColorParaBase*, DataToneParaBase*) {
    if (!brush || !brush->form()) return nullptr;
    brush->buildTip();
    Pinsel::CmdAutoMaskPen& pen = makeOnce(command_);
    pen.pen = brush->form();
    // The command's names for the tone tolerance and the feather: the soft margin of the colour
    // match and the tolerance of the connected fill.
    pen.colourTolerance = values.colorTolerance;
    pen.softMargin = values.toneTolerance;
    pen.floodTolerance = values.feather;
    pen.edgeWidth = values.antialias;
    return &pen;
}

void DataCmdParaAutoMask::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setAntialias(toolId, values.antialias);
    box.setColorTolerance(toolId, values.colorTolerance);
    box.setToneTolerance(toolId, values.toneTolerance);
    box.setFeather(toolId, values.feather);
}

}  // namespace JQ
