#pragma once
// The circular arc: a click fixes the start, a second press fixes the end, dragging with that
// press bends the chord into an arc and the release draws it with the pen form. In continuous
// mode each arc starts where the previous ended until a double click ends the chain (drawn then
// in one step); a right click takes the last arc back.

#include <cstdint>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_array.h"
#include "engine/pinsel/capture/ui.h"

namespace JQ {
class GStroke;
}

namespace JQ::Pinsel {

enum FanState : int32_t {
    fanReady = 1,
    fanChord = 2,    // the chord's end follows the pointer
    fanBending = 3,  // the press that fixed the end bends the chord
    fanEnded = 4,    // a double click ended the chain
};

class UIFan2 : public UI {
  public:
    struct Segment {
        TmpPoint start;
        TmpPoint end;
        TmpPoint bulge;
    };

    bool continuous = false;
    bool firstSegment = false;  // working flag of the final rendering
    bool captured = false;
    bool usedBefore = false;  // set at the first press, never cleared
    bool arcValid = false;    // false: the shape is the straight chord
    int32_t state = fanReady;
    TmpPoint start;
    TmpPoint end;
    TmpPoint bulge;
    TmpPoint centre;
    float spacing = 1.0f;  // the pen's dab spacing at full pressure, at least 1
    float arcLength = 0;
    float radius = 0;  // or the chord's length when no circle was found
    double startAngle = 0;
    double endAngle = 0;
    bool reversed = false;
    int32_t dabCount = 0;
    TmpPoint lastPointer;  // raw, for re-running a move on a key
    std::vector<Segment> segments;

    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    void doubleClick(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                     int32_t eraser, int32_t handle) override;
    void rightButtonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                       int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void keyDown(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    void keyUp(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    void timer(DocImageState*, Engine&) override {}
    bool acceptsForm(FormBase* form) override;
    bool isMultiClick() override { return true; }

    // Appends the current arc's outline: a line for a chord, else one unfilled polyline of
    // trunc(arc length) + 1 points on the circle (nothing for an arc shorter than a pixel).
    virtual void buildOutline(Array<GStroke*>& out, int32_t flag);

    // The arc (or chord) through start, end and bulge into the shape fields and the dab count.
    void computeArc();
    // Draws every segment of the chain with the pen form in one compositing step.
    void renderSegments(DocImageState* doc, Engine& engine);
    // The sample points of the segments as the final rendering lays them: each arc at its dab
    // count, a point shared by two arcs of a chain once; a one-pixel pen samples every arc from
    // its start point.
    TmpPolygon samplePoints(Engine& engine, bool onePixel);

  private:
    // The pen's spacing, the last pointer and the grid-snapped point.
    TmpPoint beginEvent(Engine& engine, const TmpPoint& p);
    TmpPoint shiftConstrained(Engine& engine, const TmpPoint& p) const;
    void showArcReadouts(Engine& engine);
    void endChain(DocImageState* doc, Engine& engine);
};

}  // namespace JQ::Pinsel
