#pragma once
// The image-text tool (2604) and the helper tools: the eyedropper (2613) and the hand (2615),
// which the image view serves itself by their view mode and which build nothing, and the loupe
// (2614), whose step the panel's zoom stepping reads.

#include <memory>

#include "engine/pinsel/actions/tools/cmd_zoom.h"
#include "tools/params/path/path_blocks.h"
#include "tools/params/records/data_cmd_para_fields.h"

namespace JQ {

class DataCmdParaText : public DataCmdParaFields<TextBlock> {
  public:
    static constexpr int32_t kToolId = 2604;

    DataCmdParaText();
    ~DataCmdParaText() override;

    // The click command, made with its fields zero on the first call.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;

  private:
    std::unique_ptr<Pinsel::CmdMoveSelection> command_;
};

class DataCmdParaSpoit : public DataCmdParaFields<SpoitBlock> {
  public:
    static constexpr int32_t kToolId = 2613;

    DataCmdParaSpoit();

    void reset() override { values = SpoitBlock{}; }
    void fillOptionBox(OptionBoxSeam& box) override;
    void setRange(int32_t v) override { values.range = v; }
    void setRangeStart(int32_t v) override { values.width = v; }
    void setRangeEnd(int32_t v) override { values.height = v; }
};

class DataCmdParaLupe : public DataCmdParaFields<LupeBlock> {
  public:
    static constexpr int32_t kToolId = 2614;
    static constexpr int32_t kLastStep = 4;

    DataCmdParaLupe();
    ~DataCmdParaLupe() override;

    void reset() override { values = LupeBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setStep(int32_t v) override { values.step = v; }

    // The step as an index of the zoom-step table: a value outside 0..4 (a block from a
    // recorder) takes the nearest end. The record keeps the value it was given.
    int32_t zoomStepIndex() const;

  private:
    std::unique_ptr<Pinsel::CmdZoom> command_;
};

class DataCmdParaHand : public DataCmdParaFields<HandBlock> {
  public:
    static constexpr int32_t kToolId = 2615;

    DataCmdParaHand();

    void reset() override { values = HandBlock{}; }
    void fillOptionBox(OptionBoxSeam& box) override;
    void setMoveToClick(int32_t v) override { values.moveToClick = v; }
};

}  // namespace JQ
