/*
 * Keeps the options and engine parts of two drag selections in one class template, with a small
 * subclass for each form that supplies the tool id. Setters write to the stored block alone, and
 * buildTool carries the values over to the compositor, gesture and form. One stored corner field
 * serves both forms, and the form type decides at compile time which of two setters may write it.
 */
#pragma once
// The rectangle (2587) and ellipse (2588) selections: a dragged shape written into the
// selection. They differ only in the form and in what the corner field means (the rectangle's
// corner radius, the ellipse's outline point count).

#include <memory>

#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_rect.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/selection_blocks.h"

namespace JQ {

// The base class does not depend on Form, so the members can name values and toolId without
// this->.
template <class Form>
class DataCmdParaSelDrag : public DataCmdParaFields<SelShapeBlock> {
  public:
    // True for the rectangle, false for any other form; it selects the corner setter that takes
    // effect.
    static constexpr bool kCornerRadius = std::is_same_v<Form, Pinsel::FormRect>;

    ~DataCmdParaSelDrag() override;

    void reset() override { values = SelShapeBlock{}; }
    // Uses no brush, colour or tone.
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setCondition(int32_t v) override { values.condition = v; }
    void setBlur(int32_t v) override { values.blur = v; }
    void setFunction(int32_t v) override { values.function = v; }
    // For the ellipse this compiles to an empty body, so a radius sent to it cannot overwrite the
    // point count. setCornerCount does the reverse for the rectangle.
    void setCornerRadius(int32_t v) override {
        if constexpr (kCornerRadius) values.corner = v;
    }
    void setCornerCount(int32_t v) override {
        if constexpr (!kCornerRadius) values.corner = v;
    }
    void setFixedWidth(int32_t v) override { values.fixedWidth = v; }
    void setFixedHeight(int32_t v) override { values.fixedHeight = v; }

    // These three return null until the first build, and the record keeps ownership.
    Pinsel::ComposeSelection* compose() const { return compose_.get(); }
    Pinsel::UIDrag* drag() const { return drag_.get(); }
    Form* form() const { return form_.get(); }

  protected:
    explicit DataCmdParaSelDrag(int32_t toolId) : DataCmdParaFields(toolId) {}

  private:
    // Declared so that the command is destroyed first, before the compositor, gesture and form it
    // was assembled from.
    std::unique_ptr<Form> form_;
    std::unique_ptr<Pinsel::UIDrag> drag_;
    std::unique_ptr<Pinsel::ComposeSelection> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

class DataCmdParaSelRect : public DataCmdParaSelDrag<Pinsel::FormRect> {
  public:
    static constexpr int32_t kToolId = 2587;
    DataCmdParaSelRect() : DataCmdParaSelDrag(kToolId) {}
};

class DataCmdParaSelOval : public DataCmdParaSelDrag<Pinsel::FormOval> {
  public:
    static constexpr int32_t kToolId = 2588;
    DataCmdParaSelOval() : DataCmdParaSelDrag(kToolId) {}
};

// Keeps including files from instantiating the template themselves; the matching definitions are
// in the source file, and the two lists must agree.
extern template class DataCmdParaSelDrag<Pinsel::FormRect>;
extern template class DataCmdParaSelDrag<Pinsel::FormOval>;

}  // namespace JQ
