/*
 * Paints a solid colour through a node sized to the rectangle, and stores it as four 16-bit values
 * in the order red, green, blue, alpha, which loading must follow.
 */
#include "ui/panel/colour/kinds/color_simple.h"

#include <memory>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "ui/panel/colour/kinds/paint_node.h"

void CColorSimple::paint(QImage& target, const QRect& rect) const {
    JQ::FBitmapSimpleColor model(colour);
    std::unique_ptr<JQ::FBitmap> sized(model.createEmpty(rect.width(), rect.height(), 0));
    if (!sized) return;
    // Set explicitly, so the result does not depend on what createEmpty carries over.
    static_cast<JQ::FBitmapSimpleColor&>(*sized).setColor(colour);
    paintNodeInto(target, rect, *sized);
}

void CColorSimple::saveFields(JQ::ARCBase& arc) const {
    arc.writeShort(colour.red);
    arc.writeShort(colour.green);
    arc.writeShort(colour.blue);
    arc.writeShort(colour.alpha);
}

void CColorSimple::loadFields(JQ::ARCBase& arc) {
    // A local takes the values, so a failed read leaves the colour unchanged.
    JQ::FColor16 c;
    arc.readShort(c.red);
    arc.readShort(c.green);
    arc.readShort(c.blue);
    arc.readShort(c.alpha);
    colour = c;
}
