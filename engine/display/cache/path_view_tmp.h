#pragma once
// The overlays a view cache shows for vector paths: one per path of the document, and one for
// the path being edited. Each is registered with its path, which tells it of changes; the cache
// owns them.

#include <cstdint>

#include "engine/bitmap/node/stroke_view.h"

namespace JQ {

class CacheViewBase;

// What a path overlay last put on the screen: a change redraws where it was as well as where it
// is now.
struct OverlayTrace {
    FRectF area;  // path coordinates; invalid when nothing was drawn
    bool handles = false;
    bool shown = false;
};

class PathViewTmp : public FStroke::View {
  public:
    // Starts at the cache's scale, shown as the path is.
    PathViewTmp(FStroke::Basis* path, CacheViewBase& owner);
    // The path was shown or hidden: the view redraws.
    void setShown(uint8_t flag) override;
    // The drawing state the path view gives the outline (selected, editing).
    void setState(uint8_t flag) { state = flag; }

    uint8_t state = 0;  // 1: the path being edited, drawn with its handles
    CacheViewBase& owner;
    OverlayTrace trace;
};

}  // namespace JQ
