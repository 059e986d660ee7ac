/*
 * Wraps the image in a surface and a device context for the length of one call and draws the node
 * at the rectangle's top-left corner; an empty rectangle draws nothing.
 */
#include "ui/panel/colour/kinds/paint_node.h"

#include <QImage>

#include "engine/display/display_settings.h"
#include "engine/display/wdc/wdc.h"
#include "platform/surface/qimage_surface.h"

void paintNodeInto(QImage& target, const QRect& rect, JQ::FBitmap& node) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    JQ::QImageSurface surface(target);
    JQ::WDC dc(surface);
    dc.drawBitmapRegion(IntPoint{rect.x(), rect.y()}, node, JQ::displayColorTables(), rect.width(),
                        rect.height(), true, 0, false, 0);
}
