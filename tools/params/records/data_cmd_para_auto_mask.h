#pragma once
// The automatic mask pen (2659): paints the target's layer mask with the brush's tip, where the
// colour resembles the tip centre's. Its operation (whether Shift evaluates the colour) is kept,
// shown and saved but not handed to the command.

#include <memory>

#include "engine/pinsel/actions/tools/cmd_auto_mask_pen.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/selection_blocks.h"

namespace JQ {

class DataCmdParaAutoMask : public DataCmdParaFields<AutoMaskBlock> {
  public:
    static constexpr int32_t kToolId = 2659;

    DataCmdParaAutoMask();
    ~DataCmdParaAutoMask() override;

    void reset() override { values = AutoMaskBlock{}; }
    // The brush's kind is not checked; null without a brush or one without a tip form.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setAntialias(int32_t v) override { values.antialias = v; }
    void setColorTolerance(int32_t v) override { values.colorTolerance = v; }
    void setToneTolerance(int32_t v) override { values.toneTolerance = v; }
    void setFeather(int32_t v) override { values.feather = v; }

  private:
    std::unique_ptr<Pinsel::CmdAutoMaskPen> command_;
};

}  // namespace JQ
