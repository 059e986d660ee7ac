#pragma once
// Point-list forms: a polygon of clicked or dragged vertices, and a band of a given width along
// the vertices (the frame polygon). The vertex list lives from reset to the next reset.

#include <cstdint>

#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

class FormPolygon : public FormBasePolygon {
  public:
    TmpPolygon vertices{0};

    void reset() override;
    // One line from the last vertex to p when index > 0; clear is always 0.
    void previewPoint(const TmpPoint& p, int32_t index, Array<GStroke*>& outlines,
                      uint8_t& clear) override;
    void addPoint(const TmpPoint& p, int32_t index, Array<GStroke*>& outlines,
                  uint8_t& clear) override;
    // Also takes back the vertices before it that lie within 16 pixels of it. The outline array
    // does not own what it held; it is emptied first.
    bool removeLastPoint(Array<GStroke*>& outlines, TmpPoint& last) override;
    void polygons(TmpPolyPolygon& out) override;
};

// A band along the vertices. Each piece of the band is filled on its own, so overlapping pieces
// add up instead of cancelling as an even-odd fill of the whole set would.
class FormPolygonLine : public FormPolygon {
  public:
    float leftWidth = 5.0f;  // half-widths on either side of the vertices
    float rightWidth = 5.0f;
    uint8_t closed = 1;

    void coverage(DocImageState* doc, Engine& engine, std::unique_ptr<FBitmap>& out) override;
};

}  // namespace JQ::Pinsel
