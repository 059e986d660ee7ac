#pragma once
// The selected chains of the current path turned into a selection, a filled area or a pen
// stroke on the target layer. The path drafter gives their control polygons.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/aid.h"

namespace JQ::Pinsel {

class FormBasePenDabs;

// One-shot: run, then finished. Only the subclasses are built.
class AidPathTrace : public Aid {
  public:
    using Aid::Aid;
    void start(Engine& engine) override;
    virtual void run(Engine&) {}
    // The polylines of the selected chains (one per control polygon, also when empty).
    static void flattenPath(Engine& engine, TmpPolyPolygon& out);
};

// Replaces selection channel `channel` by the area the polylines enclose (even-odd), as an
// action of its own.
class AidPathTraceSelection : public AidPathTrace {
  public:
    int32_t channel;
    AidPathTraceSelection(DocImageState* doc, int32_t channelIndex)
        : AidPathTrace(doc), channel(channelIndex) {}
    void run(Engine& engine) override;
};

// Fills the enclosed area with the engine's default bitmap compositor (into a float when the
// target has one).
class AidPathTraceFill : public AidPathTrace {
  public:
    using AidPathTrace::AidPathTrace;
    void run(Engine& engine) override;
};

// Strokes every polyline with the pen form.
class AidPathTracePen : public AidPathTrace {
  public:
    FormBasePenDabs* pen;  // not owned
    AidPathTracePen(DocImageState* doc, FormBasePenDabs* penForm)
        : AidPathTrace(doc), pen(penForm) {}
    void run(Engine& engine) override;
};

}  // namespace JQ::Pinsel
