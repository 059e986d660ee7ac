#pragma once
// What several tool records build the same way: the selection function, the drag gesture's
// options, the shape forms' corner, a compositor's opacity, the brush tip prepared as a plain
// line tip, the pen gesture's view options, the three point-list commands, and the flood forms'
// reference layer and options.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/capture/ui_lasso.h"
#include "engine/pinsel/capture/ui_polygon.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose.h"
#include "engine/pinsel/coverage/ref_bitmap.h"
#include "engine/pinsel/fill/form_flood.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_rect.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tools/params/records/block_fields.h"

namespace JQ {

class DataBrushParaBase;
class OptionBoxSeam;

// The compositor's selection mode of a function option: 1 add, 2 remove, anything else replace.
int32_t selectionFunction(int32_t function);

// From-centre flag (operation not 0), size constraint (condition 1 to 4, else free) and the
// fixed size in pixels.
void applyDragOptions(Pinsel::UIDrag& drag, int32_t operation, int32_t condition,
                      int32_t fixedWidth, int32_t fixedHeight);

// The corner field of a rectangle form (its corner radius) or of an ellipse form (its point
// count), and the option box call that shows it.
void applyShapeCorner(Pinsel::FormRect& form, int32_t corner);
void applyShapeCorner(Pinsel::FormOval& form, int32_t corner);
void fillShapeCorner(OptionBoxSeam& box, int32_t toolId, const Pinsel::FormRect*, int32_t corner);
void fillShapeCorner(OptionBoxSeam& box, int32_t toolId, const Pinsel::FormOval*, int32_t corner);

// The opacity (low 16 bits) and, below 65535, a uniform opacity plane; the old plane dropped.
void applyComposeOpacity(Pinsel::Compose& compose, int32_t opacity);

// Full intensity, no noise, no texture and no touch pattern.
void preparePlainTip(Pinsel::FormPen& form);

// The view's grid snapping: the pen smooths its path only while snapping is off.
void applyPenSnapOff(Pinsel::UIPen& pen, bool off);
// The preferences' brush-size cursor, and whether it shows while drawing too.
void applyPenCursorOptions(Pinsel::UIPen& pen, bool sizeCursor, bool alwaysShow);

// The click, drag and click-and-drag commands of a point-list tool, over one compositor and
// form: operation 1 the lasso, 2 the polygon with dragged segments, anything else the polygon.
class PointListCommands {
  public:
    Pinsel::CmdStd* select(int32_t operation, Pinsel::Compose* compose, Pinsel::FormBase* form);

    Pinsel::UILasso* lasso() const { return lasso_.get(); }
    Pinsel::UIPolygon* polygon() const { return polygon_.get(); }

  private:
    std::unique_ptr<Pinsel::UILasso> lasso_;
    std::unique_ptr<Pinsel::UIPolygon> polygon_;
    std::array<std::unique_ptr<Pinsel::CmdStd>, 3> commands_;  // destroyed before the gestures
};

// The reference layer a record is given (held through the layer's listener list, so it lets go
// when the layer goes) and whether the last build asked for it.
class FloodReference {
  public:
    void setLayer(FBitmap* layer) { layer_.set(layer); }
    FBitmap* layer() const { return layer_.bitmap; }
    // The form holds the record's layer when use is set, else none.
    void attach(Pinsel::FormFlood& form, bool use) const;

  private:
    Pinsel::RefBitmap layer_;
};

// The flood options of the magic wand and the paint can: the flood brush's reference flag and
// evaluation target copied into the record's fields, then the form's tolerance (low 16 bits),
// edge width, range extension, reference layer and seed mode.
struct FloodOptions {
    FlagByte& useReference;
    int32_t& evaluationTarget;
    int32_t tolerance;
    int32_t antialias;
    int32_t rangeExtension;
};
void setupFloodForm(Pinsel::FormFlood& form, const FloodReference& reference,
                    const DataBrushParaBase& brush, const FloodOptions& options);

}  // namespace JQ
