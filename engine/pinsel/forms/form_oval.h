#pragma once
// Ellipse forms: an ellipse inside the two corners, and its frame (the ellipse minus the one
// shrunk by the line width).

#include <cstdint>

#include "engine/pinsel/forms/form_base.h"

namespace JQ::Pinsel {

class FormOval : public FormBaseDrag {
  public:
    int32_t cornerCount = 0;  // outline points; 0 chooses by size

    explicit FormOval(int32_t count = 0) : cornerCount(count) {}

    void outline(Engine& engine, const FRectF& r, TmpPolyPolygon& out) override;
    bool allowsAxes() override { return false; }

    // The closed outline of the ellipse in r, starting at the top and running to the left;
    // nothing when r has neither width nor height. count 0: trunc(3.2 x diameter) / 4 points,
    // at least 16.
    static void ovalOutline(const FRectF& r, int32_t count, TmpPolyPolygon& out);
};

class FormOvalLine : public FormOval {
  public:
    float lineWidth = 10.0f;

    using FormOval::FormOval;
    // The outer and the inner ellipse; a frame whose width reaches the middle is the filled
    // ellipse.
    void outline(Engine& engine, const FRectF& r, TmpPolyPolygon& out) override;
};

}  // namespace JQ::Pinsel
