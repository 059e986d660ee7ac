#pragma once
// The line (2591), the quarter arc (2592) and the arc (2593): the soft brush's tip drawn along a
// dragged line or arc in the drawing colour. A build with any other brush makes nothing.

#include <memory>

#include "engine/pinsel/arc/ui_fan.h"
#include "engine/pinsel/arc/ui_fan2.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/compose_bitmap.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/shape_blocks.h"

namespace JQ {

namespace Pinsel {
class FormPen;
}

class DataCmdParaLine : public DataCmdParaFields<LineBlock> {
  public:
    static constexpr int32_t kToolId = 2591;

    DataCmdParaLine();
    ~DataCmdParaLine() override;

    void reset() override { values = LineBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setCondition(int32_t v) override { values.condition = v; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }
    void setFixedWidth(int32_t v) override { values.fixedWidth = v; }
    void setFixedHeight(int32_t v) override { values.fixedHeight = v; }

    Pinsel::ComposeBitmap* compose() const { return compose_.get(); }
    Pinsel::UIDrag* drag() const { return drag_.get(); }

  private:
    std::unique_ptr<Pinsel::UIDrag> drag_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

class DataCmdParaFan4 : public DataCmdParaFields<Fan4Block> {
  public:
    static constexpr int32_t kToolId = 2592;

    DataCmdParaFan4();
    ~DataCmdParaFan4() override;

    void reset() override { values = Fan4Block{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }

  private:
    std::unique_ptr<Pinsel::UIFan> fan_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

// Its reset returns the operation to a single arc too, as every other record's reset covers
// all its fields.
class DataCmdParaFan : public DataCmdParaFields<OpacityBlendBlock> {
  public:
    static constexpr int32_t kToolId = 2593;

    DataCmdParaFan();
    ~DataCmdParaFan() override;

    void reset() override { values = OpacityBlendBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }

    Pinsel::UIFan2* fan() const { return fan_.get(); }

  private:
    std::unique_ptr<Pinsel::UIFan2> fan_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

// The soft brush's tip as a line tip: prepared plain, rebuilt, full intensity; null for a
// brush that is not soft.
Pinsel::FormPen* lineToolTip(DataBrushParaBase* brush);

}  // namespace JQ
