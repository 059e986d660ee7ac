#pragma once
// The freehand gesture: a press starts a stroke plane of the target layer's size and lays the
// first dab; moves lay dabs along the pointer's path at the form's spacing (straight, smoothed
// into curves, or along a ribbon curve) and composite the changed part at once; the release
// closes the compositor's and the form's brackets. The airbrush keeps spraying on the timer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/pinsel/capture/ui.h"
#include "engine/pinsel/coverage/ref_bitmap.h"

namespace JQ::Pinsel {

class Compose;
class FormBasePenDabs;

// The 40-byte parameter block, little-endian in this order.
struct PenGestureBlock {
    int32_t constraint = 0;  // 0 free, 1 keeps the last dab's y, 2 keeps its x
    uint8_t showOutline = 1;
    uint8_t outlineWhileDrawing = 0;
    uint8_t interpolate = 1;
    uint8_t finger = 0;
    uint8_t stamp = 0;
    uint8_t smooth = 1;
    uint8_t air = 0;
    uint8_t overlap = 0;
    uint8_t ribbon = 0;
    uint8_t ribbonPressure = 1;
    float curveOffset = 16.0f;
    float minimumStep = 16.0f;
    float fixedSpacing = 0.0f;  // 0: ask the form
    int32_t airInterval = 100;  // milliseconds
    uint8_t fade = 0;
    int32_t fadeLength = 100;  // pixels
};
static_assert(sizeof(PenGestureBlock) == 40);
static_assert(offsetof(PenGestureBlock, showOutline) == 4);
static_assert(offsetof(PenGestureBlock, ribbonPressure) == 13);
static_assert(offsetof(PenGestureBlock, curveOffset) == 16);
static_assert(offsetof(PenGestureBlock, airInterval) == 28);
static_assert(offsetof(PenGestureBlock, fade) == 32);
static_assert(offsetof(PenGestureBlock, fadeLength) == 36);

// The rounding of the corner at b on the path a, b, c: two points each half-way between b and
// a (or c) pulled towards the path's chord. False when a = c.
bool cornerPoints(TmpPoint& p, TmpPoint& q, const TmpPoint& a, const TmpPoint& b,
                  const TmpPoint& c);

class UIPen : public UI {
  public:
    PenGestureBlock block;
    // Milliseconds for the airbrush; the library clock unless a test replaces it.
    std::function<int32_t()> clock;

    UIPen();
    ~UIPen() override;

    uint8_t* getData(int32_t* size) override;
    bool acceptsForm(FormBase* form) override;
    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    void idle(DocImageState* doc, Engine& engine) override;
    void timer(DocImageState* doc, Engine& engine) override;
    bool wantsTimer() override { return pressed && block.air; }

    // Dab laying. Each returns the position of the last dab laid, or start when none was.
    TmpPoint laySegment(Engine& engine, DocImageState* doc, int32_t& pressure,
                        const TmpPoint& start, const TmpPoint& end, float spacing,
                        FormBasePenDabs& form, BoundRect& changed, FRectF& changedF);
    TmpPoint layCurve(Engine& engine, DocImageState* doc, int32_t& pressure, const TmpPoint& start,
                      const TmpPoint& end, FormBasePenDabs& form, BoundRect& changed,
                      FRectF& changedF);
    // The form's placed dab bitmap; in overlap mode reduced to 8-bit units.
    FRectF makeDab(DocImageState* doc, Engine& engine, FormBasePenDabs& form, const TmpPoint& p,
                   FBitmap*& tip, int32_t pressure, int32_t counter, float angle, int32_t kind);
    FRectF makeDabPlane(DocImageState* doc, Engine& engine, FormBasePenDabs& form,
                        const TmpPoint& p, ValueGrid& plane, IntPoint& offset, int32_t pressure,
                        int32_t counter, float angle, int32_t kind);
    int32_t fadeSteps(Engine& engine);
    // The faded level of a pressure; counts one dab of the fade when asked.
    int32_t fadedLevel(Engine& engine, int32_t pressure, bool count);
    void addDab(DocImageState* doc, Engine& engine, FBitmap& tip, uint16_t level,
                BoundRect* changed);
    // Composites the stroke plane over the rectangle, starting from what lay under the stroke.
    void applyStroke(DocImageState* doc, Engine& engine, const BoundRect* rect, bool refresh);
    // One clone-stamp dab: the target layer takes the source's pixels from sourcePosition on
    // through the tip and the selection (none when painting into a float); flag limits the
    // source side by the selection too.
    void cloneThroughTip(DocImageState* doc, Engine& engine, FBitmap& tip, FBitmap& source,
                         IntPoint sourcePosition, int32_t flag);
    // The compositor's target becomes the clone source with p (in the display root's terms)
    // as its source point; the next stroke's press sets the anchor.
    void chooseCloneSource(Engine& engine, const TmpPoint& p);

    // Gesture state, readable by tests.
    std::unique_ptr<FBitmap16Bit> strokePlane;
    TmpPoint lastDab;
    TmpPoint previousDab;
    int32_t dabCounter = 0;
    uint16_t dabLevel = 65535;
    uint16_t lastPressure = 65535;
    uint8_t lastEraser = 0;
    int32_t lastDabTime = 0;
    bool smoothingReady = false;
    TmpPoint historyOlder;
    TmpPoint historyNewer;
    bool historyValid = false;
    ValueGrid lastDabPlane;
    IntPoint lastDabPosition;
    bool directionKnown = false;
    float lastAngle = 0.0f;
    int32_t dabsSincePress = 0;
    bool feedbackShown = false;
    IntPoint tipOffset;  // the press tip's corner relative to the press point

    // The clone stamp: source, source point in the source's terms, and the anchor (the first
    // press after choosing the source). Source and anchor survive strokes, so the offset between
    // source and stroke stays fixed until a new source is chosen.
    RefBitmap cloneSource;
    TmpPoint sourcePoint;
    TmpPoint anchor;
    bool anchorSet = false;
    // Finger painting: a solid colour laid through the tip at the press (not owned).
    FBitmap* fingerColour = nullptr;

    // The previous tangent of the ribbon curve, shared by every pen; each press clears it.
    static TmpPoint ribbonTangent;
    // Upper bound of the curve walk's steps.
    static constexpr int64_t kCurveWalkLimit = 4'000'000;

  private:
    struct PlannedDab {
        uint16_t level;
        uint16_t pressure;
        float x;
        float y;
        float distance;
        float angle;
        uint8_t kind;
    };
    void layDabs(DocImageState* doc, Engine& engine, FormBasePenDabs& form,
                 const std::vector<PlannedDab>& dabs, ValueGrid& cover, const BoundRect& area,
                 TmpPoint& endPoint);
    void layPlannedDab(DocImageState* doc, Engine& engine, FormBasePenDabs& form,
                       const PlannedDab& dab, ValueGrid& cover, const BoundRect& area);
    // The work rectangle around the points grown by 1.5 times the tip's extent.
    BoundRect workRect(DocImageState* doc, Engine& engine, FormBasePenDabs& form, float left,
                       float top, float right, float bottom);
    void writeBack(const ValueGrid& cover, const BoundRect& area, BoundRect& changed,
                   FRectF& changedF);
    static void growChanged(const BoundRect& area, BoundRect& changed, FRectF& changedF);
    // The finger's and the clone stamp's segments: they write the target directly.
    TmpPoint smudgeSegment(Engine& engine, DocImageState* doc, int32_t& pressure,
                           const TmpPoint& start, const TmpPoint& end, float spacing,
                           FormBasePenDabs& form, BoundRect& changed, FRectF& changedF);
    TmpPoint stampSegment(Engine& engine, DocImageState* doc, int32_t& pressure,
                          const TmpPoint& start, const TmpPoint& end, float spacing,
                          FormBasePenDabs& form, BoundRect& changed);
    // Where the source lies under a tip placed at its corner.
    IntPoint cloneSourcePosition(const FBitmap& tip) const;
    void layFingerColour(DocImageState* doc, Engine& engine, FBitmap& tip);
    void singleDab(DocImageState* doc, Engine& engine, FormBasePenDabs& form, const TmpPoint& p,
                   int32_t pressure, int32_t eraser, int32_t now);
    // Readouts, the tip's outline at the pointer and, for the stamp, the clone cross.
    void updateFeedback(Engine& engine, const TmpPoint& p, int32_t pressure);
    // Where the clone cross goes for the pointer at p; false when none is drawn.
    bool crossPosition(Engine& engine, const TmpPoint& p, TmpPoint& at) const;
};

}  // namespace JQ::Pinsel
