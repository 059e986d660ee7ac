#pragma once
// The quarter-ellipse arc: a drag from a start to an end point draws a quarter of an ellipse
// between them with the pen form. Which end leaves horizontally follows the first movement that
// is neither along an axis nor on the diagonal; Shift flips it. Outline while dragging, painted
// at the release (the drag's outline mode).

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/capture/ui_drag.h"

namespace JQ::Pinsel {

// The cubic Bezier constant of a quarter circle.
inline constexpr float kQuarterArcHandle = 0.5522847f;

class UIFan : public UIDrag {
  public:
    bool horizontalFirst = true;  // the arc leaves the start point horizontally
    bool directionDecided = false;
    TmpPolygon controlPoints{0};  // the four Bezier points of the current arc

    UIFan();

    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    // Shift flips the direction and nudges the stored corner so the re-run move redraws.
    void keyDown(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    void keyUp(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    bool acceptsForm(FormBase* form) override;
    void showOutline(Engine& engine, const TmpPoint& a, const TmpPoint& b) override;
    // Strokes the flattened arc with the current pen form and compositor.
    FRectF render(DocImageState* doc, Engine& engine, const TmpPoint& a,
                  const TmpPoint& b) override;

    // The control points of the quarter arc from a to b in the current direction.
    void setControlPoints(const TmpPoint& a, const TmpPoint& b);
    // The arc from a to b flattened; its end point b is not in the polyline.
    TmpPolygon flattenedArc(const TmpPoint& a, const TmpPoint& b);
};

}  // namespace JQ::Pinsel
