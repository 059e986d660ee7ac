/*
 * Keeps one pen command and sets it up again on each build from the brush's step and the record's
 * options. Option codes pass through hosePlacement and hoseJitter, and hundredths become factors.
 * The picture is handed over only for a new pen or when the image brush reports a change. Colour
 * and tone are not read.
 */
#include "tools/params/records/data_cmd_para_image.h"

#include "tools/params/brush/brush_kinds.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

// Codes 1 to 5 pass straight through, so they must stay equal to the pen's own placement codes;
// only 6 is translated.
int32_t hosePlacement(int32_t operation) {
    if (operation >= 1 && operation <= 5) return operation;
    return operation == 6 ? Pinsel::CmdCharPen::fromCentreCircle : Pinsel::CmdCharPen::fixed;
}

float hoseJitter(int32_t option) {
    switch (option) {
        case 1:
            return 0.3f;
        case 2:
            return 0.6f;
        case 3:
            return 0.9f;
        default:
            return 0.0f;
    }
}

DataCmdParaImage::DataCmdParaImage() : DataCmdParaFields(kToolId) {}

DataCmdParaImage::~DataCmdParaImage() = default;

Pinsel::Cmd* DataCmdParaImage::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                         DataColorParaBase*, DataToneParaBase*) {
    if (!brush) return nullptr;
    // Must be read before makeOnce fills command_; afterwards it would be false every time, and a
    // new pen could be left without a picture.
    const bool firstBuild = !command_;
    Pinsel::CmdCharPen& pen = makeOnce(command_);
    // Only the image brush tells when its image was replaced; a new pen takes the image anyway.
    auto* images = dynamic_cast<DataBrushParaImage*>(brush);
    // The flag is cleared once the picture is handed over, so later builds leave the source alone
    // until it is replaced again.
    if (firstBuild || (images && images->imageChanged)) {
        pen.setSource(brush->image());
        if (images) images->imageChanged = 0;
    }
    pen.operation = hosePlacement(values.operation);
    pen.sizeJitter = hoseJitter(values.sizeJitter);
    // The step is held in hundredths, as are the scales below: 150 becomes 1.5.
    pen.spacingFactor = static_cast<float>(brush->step()) * 0.01f;
    // The cast keeps the low 16 bits, so both opacities must lie in 0 to 65535 to arrive
    // unchanged.
    pen.startOpacity = static_cast<uint16_t>(values.startOpacity);
    pen.endOpacity = static_cast<uint16_t>(values.endOpacity);
    pen.positionJitter = hoseJitter(values.positionJitter);
    pen.strokeLength = values.divisions;
    pen.startScale = static_cast<float>(values.startScale) * 0.01f;
    pen.endScale = static_cast<float>(values.endScale) * 0.01f;
    // Raised on every build, since nothing here compares the new settings with the old ones.
    pen.patternsDirty = true;
    return &pen;
}

void DataCmdParaImage::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, values.operation);
    box.setDivisions(toolId, values.divisions);
    box.setSizeJitter(toolId, values.sizeJitter);
    box.setPositionJitter(toolId, values.positionJitter);
    box.setStartScale(toolId, values.startScale);
    box.setEndScale(toolId, values.endScale);
    box.setStartOpacity(toolId, values.startOpacity);
    box.setEndOpacity(toolId, values.endOpacity);
}

}  // namespace JQ
