/*
 * Builds three pen tools on the base DataCmdParaPenTool. Each build checks the brush's kind and
 * tip, refreshes the compositor and gesture, rebuilds the tip, then writes the tip's intensity and
 * ends in penCommand. They differ mainly in where that intensity comes from: it is fixed at full,
 * taken from the brush's density, or taken from the opacity option.
 */
#include "tools/params/records/data_cmd_para_pen_records.h"

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/records/record_parts.h"

namespace JQ {

namespace {

// The tip form of a brush of the kind, or null.
Pinsel::FormPen* penRecordTip(DataBrushParaBase* brush, BrushKind kind) {
    DataBrushParaBase* tip = brushOfKind(brush, kind);
    return tip ? tip->form() : nullptr;
}

// Codes other than 1 and 2, such as 3 or -1, fall back to 0.
int32_t penRecordConstraint(int32_t operation) {
    return operation == 1 || operation == 2 ? operation : 0;
}

}  // namespace

// Turns a percentage into a 16-bit intensity by way of 0 to 255, where the division truncates; the
// factor 257 then takes 255 exactly to 65535. For 50, 50 * 255 / 100 is 127, which gives 32639.
// Multiplying first matters, because 50 / 100 in integers would be 0. Densities outside 0 to 100
// do not fit the result.
uint16_t airIntensity(int32_t density) {
    return static_cast<uint16_t>(density * 255 / 100 * 257);
}

DataCmdParaRotpen::DataCmdParaRotpen() : DataCmdParaPenTool(kToolId) {}

DataCmdParaRotpen::~DataCmdParaRotpen() = default;

Pinsel::Cmd* DataCmdParaRotpen::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                          DataColorParaBase* colour, DataToneParaBase* tone) {
    // Refuses before any part is made or changed, and also covers the unchecked use of brush and
    // its form below.
    if (!penRecordTip(brush, brushKindBitmap)) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIPen& gesture = makeOnce(pen_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    gesture.block.constraint = penRecordConstraint(values.operation);
    brush->buildTip();
    Pinsel::FormPen& form = *brush->form();
    form.block.density = 0xFFFF;
    gesture.block.overlap = static_cast<uint8_t>(values.duplicate);
    applyPenFinish(form, gesture);
    // The wave: the stroke follows a curve of the amplitudes' height and width.
    const int32_t height = brush->amplitudeHeight();
    const int32_t width = brush->amplitudeWidth();
    // Both amplitudes must be non-zero: height 12 with width 0 gives no wave. The flag is written
    // on every build because the gesture is kept, so a brush without a wave switches off one left
    // by an earlier brush. Offset and step then keep their old values.
    gesture.block.ribbon = height != 0 && width != 0 ? 1 : 0;
    if (gesture.block.ribbon) {
        gesture.block.curveOffset = static_cast<float>(height);
        gesture.block.minimumStep = static_cast<float>(width);
    }
    return penCommand(form);
}

void DataCmdParaRotpen::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
    box.setDuplicate(toolId, values.duplicate);
    fillPenOptions(box);
}

DataCmdParaAir::DataCmdParaAir() : DataCmdParaPenTool(kToolId) {}

DataCmdParaAir::~DataCmdParaAir() = default;

Pinsel::Cmd* DataCmdParaAir::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                       DataColorParaBase* colour, DataToneParaBase* tone) {
    Pinsel::FormPen* tip = penRecordTip(brush, brushKindAir);
    if (!tip) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIPen& gesture = makeOnce(pen_);
    setupComposeColor(comp, colour, tone, values.opacity, values.blendMode);
    gesture.block.air = 1;
    gesture.block.constraint = penRecordConstraint(values.operation);
    applyPenFinish(*tip, gesture);
    // The tip is shaped without its density, which becomes the spray's intensity instead.
    const int32_t density = brush->density();
    // The zero must be in place while buildTip runs, and the real density must be put back
    // straight after. Otherwise the brush would lose its setting and the next build would read 0.
    // Do not add a return between these lines.
    brush->setDensity(0);
    brush->buildTip();
    brush->setDensity(density);
    // Fetched again instead of reusing tip, so the intensity goes to the form the brush holds
    // after the rebuild.
    Pinsel::FormPen& form = *brush->form();
    // A density of 80 gives 204, and 204 * 257 = 52428.
    form.block.density = airIntensity(density);
    return penCommand(form);
}

void DataCmdParaAir::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
    fillPenOptions(box);
}

DataCmdParaStamp::DataCmdParaStamp() : DataCmdParaPenTool(kToolId) {}

DataCmdParaStamp::~DataCmdParaStamp() = default;

Pinsel::Cmd* DataCmdParaStamp::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                         DataColorParaBase* colour, DataToneParaBase*) {
    if (!penRecordTip(brush, brushKindSoft)) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIPen& gesture = makeOnce(pen_);
    // The stamp copies from its source: the colour only fills the compositor's source slot, at
    // full opacity; tone and blend code stay as made.
    comp.provider = nullptr;
    comp.colorSource = colour ? colour->colorSource() : nullptr;
    applyComposeOpacity(comp, 0xFFFF);
    gesture.block.stamp = 1;
    brush->buildTip();
    Pinsel::FormPen& form = *brush->form();
    // The opacity option goes into the tip, while the compositor stays at full; applying it in
    // both places would count it twice. The cast keeps the low 16 bits, so the value must lie in 0
    // to 65535.
    form.block.density = static_cast<uint16_t>(values.opacity);
    applyPenFinish(form, gesture);
    return penCommand(form);
}

// Neither operation nor blend mode is sent, since buildTool reads neither for this tool.
void DataCmdParaStamp::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    fillPenOptions(box);
}

}  // namespace JQ
