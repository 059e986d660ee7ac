/*
 * Holds the single painter shared by callers; its function pointers start null.
 */
#include "engine/display/cache/path_overlay_painter.h"

namespace JQ {

PathOverlayPainter& pathOverlayPainter() {
    static PathOverlayPainter painter;
    return painter;
}

}  // namespace JQ
