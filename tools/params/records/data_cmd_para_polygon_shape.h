/*
 * Keeps the options of two polygon paint tools together with the engine parts built from them.
 * Setters change only the stored options, so a form or compositor from an earlier build keeps its
 * settings until buildTool runs again. Both records own a form and a compositor and leave the
 * choice of command to a PointListCommands member, which gets the operation and both parts at each
 * build.
 */
#pragma once
// The frame polygon (2491) and the fill polygon (2599): clicked or dragged outlines painted in
// the drawing colour. The frame strokes the outline with the line brush's width, split into
// the half widths on either side, closed or open.

#include <memory>

#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/records/shape_blocks.h"

namespace JQ {

class DataCmdParaFramePolygon : public DataCmdParaFields<FramePolygonBlock> {
  public:
    static constexpr int32_t kToolId = 2491;

    DataCmdParaFramePolygon();
    ~DataCmdParaFramePolygon() override;

    void reset() override { values = FramePolygonBlock{}; }
    // Null without a brush.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setCondition(int32_t v) override { values.condition = v; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }

    // Null until a build has got past the brush test. The record keeps ownership, so callers must
    // not delete the result or hold it beyond the record's life.
    Pinsel::ComposeBitmap* compose() const { return compose_.get(); }
    Pinsel::FormPolygonLine* form() const { return form_.get(); }
    const PointListCommands& commands() const { return commands_; }

  private:
    // The order of these members matters: they are destroyed in reverse, so the commands go before
    // the compositor and the form whose addresses they were given.
    std::unique_ptr<Pinsel::FormPolygonLine> form_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    PointListCommands commands_;
};

// The fill has no closed or open choice, so setCondition is not overridden here and the build
// reads no condition.
class DataCmdParaFillPolygon : public DataCmdParaFields<OpacityBlendBlock> {
  public:
    static constexpr int32_t kToolId = 2599;

    DataCmdParaFillPolygon();
    ~DataCmdParaFillPolygon() override;

    void reset() override { values = OpacityBlendBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }

    // Null until the first build, which here depends on no argument.
    Pinsel::ComposeBitmap* compose() const { return compose_.get(); }
    Pinsel::FormPolygon* form() const { return form_.get(); }
    const PointListCommands& commands() const { return commands_; }

  private:
    // Same order as in the frame: the form is declared first so that it outlives the commands.
    std::unique_ptr<Pinsel::FormPolygon> form_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    PointListCommands commands_;
};

}  // namespace JQ
