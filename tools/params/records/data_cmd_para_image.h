#pragma once
// The image hose (2612): stamps the image brush's pictures along a stroke, their placement,
// jitter, scale and opacity set from the record.

#include <memory>

#include "engine/pinsel/actions/tools/cmd_char_pen.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/paint_blocks.h"

namespace JQ {

class DataCmdParaImage : public DataCmdParaFields<ImageHoseBlock> {
  public:
    static constexpr int32_t kToolId = 2612;

    DataCmdParaImage();
    ~DataCmdParaImage() override;

    void reset() override { values = ImageHoseBlock{}; }
    // The brush's kind is not checked; null without a brush.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setDivisions(int32_t v) override { values.divisions = v; }
    void setSizeJitter(int32_t v) override { values.sizeJitter = v; }
    void setPositionJitter(int32_t v) override { values.positionJitter = v; }
    void setStartScale(int32_t v) override { values.startScale = v; }
    void setEndScale(int32_t v) override { values.endScale = v; }
    void setStartOpacity(int32_t v) override { values.startOpacity = v; }
    void setEndOpacity(int32_t v) override { values.endOpacity = v; }

  private:
    std::unique_ptr<Pinsel::CmdCharPen> command_;
};

// The pen's placement of an operation option: 1 to 5 as they are, 6 (radial) 7, else 0.
int32_t hosePlacement(int32_t operation);
// The pen's jitter of a jitter option: 1, 2, 3 give 0.3, 0.6, 0.9, anything else none.
float hoseJitter(int32_t option);

}  // namespace JQ
