#pragma once
// The magic wand (2586): a flood fill from a click, or from every point of a dragged outline,
// written into the selection. The flood brush decides whether the reference layer is examined
// and which seeds count; the record copies both into its block at each build.

#include <memory>

#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/capture/ui_single.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/fill/form_flood.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/records/selection_blocks.h"

namespace JQ {

class DataCmdParaSelStick : public DataCmdParaFields<SelStickBlock> {
  public:
    static constexpr int32_t kToolId = 2586;

    DataCmdParaSelStick();
    ~DataCmdParaSelStick() override;

    // Tolerance 0, unlike a new record's 4096; the two flood values stay.
    void reset() override;
    // Null without a brush.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setFunction(int32_t v) override { values.function = v; }
    void setTolerance(int32_t v) override { values.tolerance = v; }
    void setAntialias(int32_t v) override { values.antialias = v; }
    void setRangeExtension(int32_t v) override { values.rangeExtension = v; }
    // Attaches the layer to the flood form at once when the last build used the reference.
    void setReference(FBitmap* layer) override;

    Pinsel::ComposeSelection* compose() const { return compose_.get(); }
    Pinsel::FormFlood* flood() const { return flood_.get(); }
    FBitmap* reference() const { return reference_.layer(); }

  private:
    FloodReference reference_;
    // Destroyed in reverse: commands, compositor, gestures, form.
    std::unique_ptr<Pinsel::FormFlood> flood_;
    std::unique_ptr<Pinsel::UISingle> click_;
    std::unique_ptr<Pinsel::UILasso> lasso_;
    std::unique_ptr<Pinsel::ComposeSelection> compose_;
    std::unique_ptr<Pinsel::CmdStd> clickCommand_;
    std::unique_ptr<Pinsel::CmdStd> dragCommand_;
};

}  // namespace JQ
