/*
 * One class template does the work for four shapes, and a thin class per tool adds only its id.
 * The form type settles at compile time whether a brush is needed and what the corner value means.
 * Setters write into values alone; the parts see a change at the next buildTool, which returns a
 * command the record keeps owning.
 */
#pragma once
// The frame and fill rectangles and ellipses (2594, 2490, 2597, 2598): a dragged shape painted
// in the drawing colour. The frames stroke it with the line brush's width; the fills read no
// brush. The corner field is the rectangle's corner radius or the ellipse's point count.

#include <memory>
#include <type_traits>

#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_rect.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/shape_blocks.h"

namespace JQ {

template <class Form>
class DataCmdParaDragShape : public DataCmdParaFields<ShapeBlock> {
  public:
    // The test also holds for FormRect itself and for anything derived from it; every other form
    // reads the corner value as a point count.
    static constexpr bool kCornerRadius = std::is_base_of_v<Pinsel::FormRect, Form>;
    // Compares exact types, so a new outline form must be added here, or it would be built as a
    // fill, without a brush or a line width.
    static constexpr bool kFrame =
        std::is_same_v<Form, Pinsel::FormRectLine> || std::is_same_v<Form, Pinsel::FormOvalLine>;

    ~DataCmdParaDragShape() override;

    void reset() override { values = ShapeBlock{}; }
    // A frame without a brush builds nothing.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setCondition(int32_t v) override { values.condition = v; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }
    // Both corner setters share one field, and the one that does not fit the form does nothing. A
    // point count sent to a rectangle therefore cannot overwrite its radius.
    void setCornerRadius(int32_t v) override {
        if constexpr (kCornerRadius) values.corner = v;
    }
    void setCornerCount(int32_t v) override {
        if constexpr (!kCornerRadius) values.corner = v;
    }
    void setFixedWidth(int32_t v) override { values.fixedWidth = v; }
    void setFixedHeight(int32_t v) override { values.fixedHeight = v; }

    // These getters lend parts that the record keeps; they return null until a build has created
    // them.
    Pinsel::ComposeBitmap* compose() const { return compose_.get(); }
    Pinsel::UIDrag* drag() const { return drag_.get(); }
    Form* form() const { return form_.get(); }

  protected:
    explicit DataCmdParaDragShape(int32_t toolId) : DataCmdParaFields(toolId) {}

  private:
    // Members are destroyed in reverse order, so the command goes before the compositor, gesture
    // and form it was assembled from. Keep it last.
    std::unique_ptr<Form> form_;
    std::unique_ptr<Pinsel::UIDrag> drag_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

class DataCmdParaFrameRect : public DataCmdParaDragShape<Pinsel::FormRectLine> {
  public:
    static constexpr int32_t kToolId = 2594;
    DataCmdParaFrameRect() : DataCmdParaDragShape(kToolId) {}
};

class DataCmdParaFrameOval : public DataCmdParaDragShape<Pinsel::FormOvalLine> {
  public:
    static constexpr int32_t kToolId = 2490;
    DataCmdParaFrameOval() : DataCmdParaDragShape(kToolId) {}
};

class DataCmdParaFillRect : public DataCmdParaDragShape<Pinsel::FormRect> {
  public:
    static constexpr int32_t kToolId = 2597;
    DataCmdParaFillRect() : DataCmdParaDragShape(kToolId) {}
};

class DataCmdParaFillOval : public DataCmdParaDragShape<Pinsel::FormOval> {
  public:
    static constexpr int32_t kToolId = 2598;
    DataCmdParaFillOval() : DataCmdParaDragShape(kToolId) {}
};

// Keeps including files from instantiating the out-of-line members, whose bodies they cannot see;
// the matching definitions are in the source file.
extern template class DataCmdParaDragShape<Pinsel::FormRectLine>;
extern template class DataCmdParaDragShape<Pinsel::FormOvalLine>;
extern template class DataCmdParaDragShape<Pinsel::FormRect>;
extern template class DataCmdParaDragShape<Pinsel::FormOval>;

}  // namespace JQ
