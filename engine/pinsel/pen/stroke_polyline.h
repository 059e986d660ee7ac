#pragma once
// Painting a whole polyline with the pen form in one compositing step: one-pixel pens fill the
// outline of the line, larger tips are stamped along it at the form's spacing, always on the
// polyline's vertices and always at its last point.

#include <cstdint>
#include <memory>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/planes/fbitmap16.h"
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

// The one-pixel pen's band of half-width size on each side of the line (moved onto the pixel
// centres), filled into a plane margin pixels larger than the band's bounds and placed at their
// truncated top-left; null when the line gives no band.
std::unique_ptr<FBitmap16Bit> onePixelBand(const TmpPolygon& line, float size, int32_t margin);

// An empty coverage plane that holds the tip stamped anywhere within bounds, with two pixels to
// spare on each side; origin receives its top-left.
std::unique_ptr<FBitmap16Bit> stampPlane(const FRectF& bounds, const FBitmap& tip,
                                         IntPoint& origin);

}  // namespace JQ::Pinsel
