#pragma once
// The free-hand lasso: the press starts a point list, every move to a new position adds a
// point, the release closes it, renders the form's coverage and composites it. Drives forms
// with the point-list interface only.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_point.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/pinsel/capture/ui.h"

namespace JQ {
class GStroke;
}

namespace JQ::Pinsel {

class Compose;
class FormBase;
class FormBasePolygon;

class UILasso : public UI {
  public:
    TmpPoint lastPoint;
    int32_t nextIndex = 0;

    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    bool acceptsForm(FormBase* form) override;
};

// Moves outlines from the target layer's coordinates to the display root's: the anchor always,
// the outline's own coordinates when it is not anchored.
void moveOutlinesToFeedback(Engine& engine, Array<GStroke*>& outlines);

// Hands outlines to a feedback row of the display root (after moving them there); clear first
// empties the row. The gesture keeps no outline.
void showPolygonOutlines(Engine& engine, int32_t row, Array<GStroke*>& outlines, bool clear);
void clearPolygonOutlines(Engine& engine, int32_t row);

// The end of a point-list gesture: the form's coverage composited, opening and closing only the
// brackets that the compositor and the form accept.
void commitPolygonCoverage(DocImageState* doc, Engine& engine, FormBasePolygon& shape);

}  // namespace JQ::Pinsel
