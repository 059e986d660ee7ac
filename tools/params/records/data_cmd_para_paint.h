#pragma once
// The paint can (2602): a flood fill from a click, or from every point of a dragged outline,
// painted in the drawing colour, in the background colour or cleared to transparency. The flood
// brush decides about the reference layer and the seeds, as for the magic wand.

#include <array>
#include <memory>

#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/capture/ui_single.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/fill/form_flood.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/paint_blocks.h"
#include "tools/params/records/record_parts.h"

namespace JQ {

class DataCmdParaPaint : public DataCmdParaFields<PaintCanBlock> {
  public:
    static constexpr int32_t kToolId = 2602;

    DataCmdParaPaint();
    ~DataCmdParaPaint() override;

    // The two flood values stay.
    void reset() override;
    // Null without a brush or for a condition other than 0 to 2. The transparent fill follows
    // the opacity as the drawing-colour fill does.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setCondition(int32_t v) override { values.condition = v; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }
    void setTolerance(int32_t v) override { values.tolerance = v; }
    void setAntialias(int32_t v) override { values.antialias = v; }
    void setRangeExtension(int32_t v) override { values.rangeExtension = v; }
    void setReference(FBitmap* layer) override;

    Pinsel::ComposeBitmap* drawCompose() const { return draw_.get(); }
    Pinsel::ComposeBitmap* backgroundCompose() const { return background_.get(); }
    Pinsel::ComposeErase* eraseCompose() const { return erase_.get(); }
    Pinsel::FormFlood* flood() const { return flood_.get(); }

  private:
    FloodReference reference_;
    std::unique_ptr<Pinsel::FormFlood> flood_;
    std::unique_ptr<Pinsel::UISingle> click_;
    std::unique_ptr<Pinsel::UILasso> lasso_;
    std::unique_ptr<Pinsel::ComposeBitmap> draw_;
    std::unique_ptr<Pinsel::ComposeBitmap> background_;
    std::unique_ptr<Pinsel::ComposeErase> erase_;
    // Click commands by condition, then drag commands by condition.
    std::array<std::unique_ptr<Pinsel::CmdStd>, 6> commands_;
};

}  // namespace JQ
