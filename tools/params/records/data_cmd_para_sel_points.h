/*
 * Keeps the options of two outline selections beside the form, compositor and commands built from
 * them. A setter has no effect on an already built form or compositor; the next buildTool copies
 * the values across. No brush, colour or tone is used by either build, so both work with those
 * arguments null.
 */
#pragma once
// The polygon (2589) and lasso (2590) selections: clicked or dragged outlines written into the
// selection. The polygon fills its outline; the lasso's form clips flood fills from the outline's
// points to it, optionally leaving out the picked colour.

#include <memory>

#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/fill/form_flood.h"
#include "engine/pinsel/forms/form_polygon.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/records/selection_blocks.h"

namespace JQ {

// Has neither condition nor tolerance setters, because its form is only an outline and all its
// options go to the compositor or the choice of command.
class DataCmdParaSelPolygon : public DataCmdParaFields<SelPolygonBlock> {
  public:
    static constexpr int32_t kToolId = 2589;

    DataCmdParaSelPolygon();
    ~DataCmdParaSelPolygon() override;

    void reset() override { values = SelPolygonBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setBlur(int32_t v) override { values.blur = v; }
    void setFunction(int32_t v) override { values.function = v; }

    // Null until the first build; the record stays the owner.
    Pinsel::ComposeSelection* compose() const { return compose_.get(); }
    Pinsel::FormPolygon* form() const { return form_.get(); }
    const PointListCommands& commands() const { return commands_; }

  private:
    // Members are destroyed in reverse, so the commands, which were given the addresses of the
    // compositor and form, must stay declared last.
    std::unique_ptr<Pinsel::FormPolygon> form_;
    std::unique_ptr<Pinsel::ComposeSelection> compose_;
    PointListCommands commands_;
};

// Shares the compositor setup with the polygon and adds condition, tolerance and antialias, which
// the build writes to the form rather than to the compositor.
class DataCmdParaSelLasso : public DataCmdParaFields<SelLassoBlock> {
  public:
    static constexpr int32_t kToolId = 2590;

    DataCmdParaSelLasso();
    ~DataCmdParaSelLasso() override;

    void reset() override { values = SelLassoBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOperation(int32_t v) override { values.operation = v; }
    void setCondition(int32_t v) override { values.condition = v; }
    void setBlur(int32_t v) override { values.blur = v; }
    void setFunction(int32_t v) override { values.function = v; }
    // Stored unmasked; the build narrows it to 16 bits on the way to the form.
    void setTolerance(int32_t v) override { values.tolerance = v; }
    void setAntialias(int32_t v) override { values.antialias = v; }

    // Both accessors return null before the first build and hand over no ownership.
    Pinsel::ComposeSelection* compose() const { return compose_.get(); }
    Pinsel::FormFloodLassoClip* form() const { return form_.get(); }

  private:
    // The form comes first here too, so that it is released after the commands and the compositor.
    std::unique_ptr<Pinsel::FormFloodLassoClip> form_;
    std::unique_ptr<Pinsel::ComposeSelection> compose_;
    PointListCommands commands_;
};

}  // namespace JQ
