#pragma once
// The custom brush (2620, a bitmap tip, optionally laid along a wave), the airbrush (2601, an
// air tip that keeps spraying while the button is held, its density as the tip's intensity) and
// the stamp (2607, the clone stamp through a soft tip). A brush of another kind builds nothing.

#include "tools/params/records/data_cmd_para_pen_tool.h"
#include "tools/params/records/paint_blocks.h"

namespace JQ {

class DataCmdParaRotpen : public DataCmdParaPenTool<CustomBrushBlock> {
  public:
    static constexpr int32_t kToolId = 2620;

    DataCmdParaRotpen();
    ~DataCmdParaRotpen() override;

    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }
    void setDuplicate(int32_t v) override { values.duplicate = v; }
};

// The transparent option counts for the airbrush as it does for the brush and the stamp.
class DataCmdParaAir : public DataCmdParaPenTool<AirBlock> {
  public:
    static constexpr int32_t kToolId = 2601;

    DataCmdParaAir();
    ~DataCmdParaAir() override;

    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }
};

class DataCmdParaStamp : public DataCmdParaPenTool<StampBlock> {
  public:
    static constexpr int32_t kToolId = 2607;

    DataCmdParaStamp();
    ~DataCmdParaStamp() override;

    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
};

// The tip's intensity word of an air brush density in percent: density 50 gives 0x7F7F.
uint16_t airIntensity(int32_t density);

}  // namespace JQ
