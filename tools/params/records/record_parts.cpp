/*
 * Turns the option values of tool records into settings on the engine's compositors, gestures and
 * forms. Most functions here keep no state: they overwrite fields of an object the caller
 * supplies, so they can run again at each build. PointListCommands instead keeps its gestures and
 * commands between calls, and FloodReference holds the layer that setupFloodForm passes on to the
 * form.
 */
#include "tools/params/records/record_parts.h"

#include "engine/pinsel/compose_selection.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

int32_t selectionFunction(int32_t function) {
    return function == 1   ? Pinsel::selectAdd
           : function == 2 ? Pinsel::selectSubtract
                           : Pinsel::selectNew;
}

void applyDragOptions(Pinsel::UIDrag& drag, int32_t operation, int32_t condition,
                      int32_t fixedWidth, int32_t fixedHeight) {
    drag.centreMode = operation != 0;
    // A condition outside 1 to 4 means no constraint: 3 stays 3, while 0 or 7 becomes sizeFree.
    drag.sizeMode = condition >= 1 && condition <= 4 ? condition : Pinsel::sizeFree;
    drag.fixedWidth = static_cast<float>(fixedWidth);
    drag.fixedHeight = static_cast<float>(fixedHeight);
}

void applyShapeCorner(Pinsel::FormRect& form, int32_t corner) {
    form.cornerRadius = static_cast<float>(corner);
}

void applyShapeCorner(Pinsel::FormOval& form, int32_t corner) {
    form.cornerCount = corner;
}

void fillShapeCorner(OptionBoxSeam& box, int32_t toolId, const Pinsel::FormRect*, int32_t corner) {
    box.setCornerRadius(toolId, corner);
}

void fillShapeCorner(OptionBoxSeam& box, int32_t toolId, const Pinsel::FormOval*, int32_t corner) {
    box.setCornerCount(toolId, corner);
}

void applyComposeOpacity(Pinsel::Compose& compose, int32_t opacity) {
    // Only the low 16 bits count: 65535 needs no mask, while 65536 wraps to 0 and gets a mask of
    // level 0.
    const auto level = static_cast<uint16_t>(opacity);
    compose.opacity = level;
    // The compositor owns the mask through a raw pointer; clearing it right after the delete keeps
    // it from dangling if the allocation below throws.
    delete compose.opacityMask;
    compose.opacityMask = nullptr;
    if (level < 0xFFFF) compose.opacityMask = new FBitmapSimpleColor(level);
}

void preparePlainTip(Pinsel::FormPen& form) {
    form.block.density = 0xFFFF;
    form.noise = 0;
    form.setTextureImage(nullptr);
    form.setTouchImage(nullptr);
}

void applyPenSnapOff(Pinsel::UIPen& pen, bool off) {
    pen.block.smooth = off ? 1 : 0;
}

void applyPenCursorOptions(Pinsel::UIPen& pen, bool sizeCursor, bool alwaysShow) {
    pen.block.showOutline = sizeCursor ? 1 : 0;
    pen.block.outlineWhileDrawing = alwaysShow ? 1 : 0;
}

Pinsel::CmdStd* PointListCommands::select(int32_t operation, Pinsel::Compose* compose,
                                          Pinsel::FormBase* form) {
    Pinsel::UILasso& drag = makeOnce(lasso_);
    Pinsel::UIPolygon& clicks = makeOnce(polygon_);
    if (operation == 1) return &assembleCommand(commands_[1], compose, &drag, form);
    // Slots 0 and 2 share one polygon gesture, so the flag is rewritten on each pass; otherwise
    // going from operation 2 back to 0 would leave dragged segments on.
    clicks.clickAndDrag = operation == 2;
    const size_t variant = operation == 2 ? 2 : 0;
    return &assembleCommand(commands_[variant], compose, &clicks, form);
}

void FloodReference::attach(Pinsel::FormFlood& form, bool use) const {
    form.referenceLayer.set(use ? layer_.bitmap : nullptr);
}

void setupFloodForm(Pinsel::FormFlood& form, const FloodReference& reference,
                    const DataBrushParaBase& brush, const FloodOptions& options) {
    // The struct is const, but these two members are references, so the assignments reach the
    // record's own fields. They come first because the attach and the seed mode below read them
    // back.
    options.useReference.value = brush.useReferenceLayer();
    options.evaluationTarget = brush.evaluationTarget();
    form.tolerance = options.tolerance & 0xFFFF;
    form.edgeWidth = options.antialias;
    form.rangeExtension = options.rangeExtension;
    reference.attach(form, options.useReference.value != 0);
    form.seedMode = options.evaluationTarget;
}

}  // namespace JQ
