#pragma once
// The eraser (2603): erases to transparency or paints the background colour, with the soft
// brush's tip or through a dragged rectangle or ellipse or a lasso. Eight commands: by
// condition and operation.

#include <array>
#include <memory>

#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "engine/pinsel/forms/form_rect.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/paint_blocks.h"

namespace JQ {

class DataCmdParaEraser : public DataCmdParaFields<EraserBlock> {
  public:
    static constexpr int32_t kToolId = 2603;

    DataCmdParaEraser();
    ~DataCmdParaEraser() override;

    void reset() override { values = EraserBlock{}; }
    // Null without a brush; in brush mode (operation 0) also for a brush that is not soft,
    // after its tip was prepared plain.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setCondition(int32_t v) override { values.condition = v; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setSnapOff(bool off) override;
    void setPenOptions(bool sizeCursor, bool alwaysShow) override;

    Pinsel::ComposeErase* eraseCompose() const { return erase_.get(); }
    Pinsel::ComposeBitmap* compose() const { return compose_.get(); }
    Pinsel::UIPen* pen() const { return pen_.get(); }
    Pinsel::UIDrag* drag() const { return drag_.get(); }
    Pinsel::UILasso* lasso() const { return lasso_.get(); }
    Pinsel::FormRect* rect() const { return rect_.get(); }
    Pinsel::FormOval* oval() const { return oval_.get(); }
    Pinsel::FormPolygon* polygon() const { return polygon_.get(); }

  private:
    std::unique_ptr<Pinsel::FormRect> rect_;
    std::unique_ptr<Pinsel::FormOval> oval_;
    std::unique_ptr<Pinsel::FormPolygon> polygon_;
    std::unique_ptr<Pinsel::UIPen> pen_;
    std::unique_ptr<Pinsel::UIDrag> drag_;
    std::unique_ptr<Pinsel::UILasso> lasso_;
    std::unique_ptr<Pinsel::ComposeErase> erase_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    // Erase to transparency by operation, then the background colour by operation.
    std::array<std::unique_ptr<Pinsel::CmdStd>, 8> commands_;
};

}  // namespace JQ
