#pragma once
// Painting a whole polyline with the pen form in one compositing step: one-pixel pens fill the
// outline of the line, larger tips are stamped along it at the form's spacing, always on the
// polyline's vertices and always at its last point.

#include <cstdint>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/pinsel_obj.h"

namespace JQ::Pinsel {

class Compose;
class FormBase;
class FormBasePenDabs;

// Returns the composited coverage's bounds, or the empty rectangle when nothing was painted.
FRectF strokePolyline(DocImageState* doc, Engine& engine, const TmpPolygon& line, Compose& compose,
                      FormBase* form);

// Unites one full-pressure tip at p into the coverage whose top-left lies at origin.
void stampTip(DocImageState* doc, Engine& engine, const TmpPoint& p, FormBasePenDabs& form,
              FBitmap& coverage, IntPoint origin);

}  // namespace JQ::Pinsel
