#pragma once
// The pixel filters the filter compositor runs, and the softening of coverage; the filter code
// installs its implementations at start-up. Without one, featherMask fails (the apply then draws
// nothing) and there are no filters to run.

#include <cstdint>
#include <span>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/pinsel/pinsel_obj.h"

namespace JQ {
class FBitmap;
}

namespace JQ::Pinsel {

class Filter : public Obj {
  public:
    uint8_t samplingFactor = 1;  // 2 or more: the filter runs on a flattened, reduced copy

    virtual ~Filter() = default;
    // Whether a layer whose opacity is uniformly 0 is skipped.
    virtual bool skipsEmptyLayers() { return false; }
    virtual void setHasSourceRecord(bool) {}
    // Runs over the engine's target through the masks.
    virtual void run(Engine& engine, std::span<FBitmap* const> masks, const void* sourceRecord) = 0;
    virtual void widenRect(BoundRect&) {}
};

// Softens a coverage or selection bitmap in place with a blur of the radius; false on failure.
using FeatherMaskFn = bool (*)(DocImageState* doc, FBitmap& bitmap, int32_t radius);
bool featherMask(DocImageState* doc, FBitmap& bitmap, int32_t radius);
// Installs the softening (null: softening fails).
void installFeatherMask(FeatherMaskFn fn);

}  // namespace JQ::Pinsel
