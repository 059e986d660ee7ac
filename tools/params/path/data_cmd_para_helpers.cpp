/*
 * Connects the text, pick, loupe and hand tools to the panel: constructors fix the tool id and,
 * for two of them, the view mode; the option box is filled from the stored values; text and loupe
 * supply their own commands.
 */
#include "tools/params/path/data_cmd_para_helpers.h"

#include <algorithm>

#include "tools/params/cmd/build_conventions.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaText::DataCmdParaText() : DataCmdParaFields(kToolId) {}

DataCmdParaText::~DataCmdParaText() = default;

// Uses none of its arguments, so the null brush, colour and tone of a temporary switch are
// acceptable.
Pinsel::Cmd* DataCmdParaText::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                        DataToneParaBase*) {
    return &makeOnce(command_);
}

DataCmdParaSpoit::DataCmdParaSpoit() : DataCmdParaFields(kToolId) {
    viewMode = viewModePick;
}

void DataCmdParaSpoit::fillOptionBox(OptionBoxSeam& box) {
    box.setRange(toolId, values.range);
    // The box's range start and end carry the width and height here, not the two ends of an
    // interval.
    box.setRangeStart(toolId, values.width);
    box.setRangeEnd(toolId, values.height);
}

DataCmdParaLupe::DataCmdParaLupe() : DataCmdParaFields(kToolId) {}

DataCmdParaLupe::~DataCmdParaLupe() = default;

Pinsel::Cmd* DataCmdParaLupe::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                        DataToneParaBase*) {
    return &makeOnce(command_);
}

void DataCmdParaLupe::fillOptionBox(OptionBoxSeam& box) {
    box.setStep(toolId, values.step);
}

// A stored step may lie outside the table, so it is limited here: -2 gives 0. The option box
// receives the unclamped value.
int32_t DataCmdParaLupe::zoomStepIndex() const {
    return std::clamp(values.step, 0, kLastStep);
}

DataCmdParaHand::DataCmdParaHand() : DataCmdParaFields(kToolId) {
    viewMode = viewModePan;
}

void DataCmdParaHand::fillOptionBox(OptionBoxSeam& box) {
    box.setMoveToClick(toolId, values.moveToClick);
}

}  // namespace JQ
