#pragma once
// The wizard's preview without its window: the four progressive passes, each composed
// magnified over black, and the small rules of the wizard's controls (presentation angles,
// Defaults, the light dials).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/bitmap/values/fcolor16.h"
#include "tools3d/render/tool3d_mapping.h"
#include "tools3d/scene/tool3d_mapping_data.h"

// The preview picture: 3 bytes r, g, b per pixel, rows top down.
struct MappingPreviewImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// One pass drawn as step x step blocks centred in the image, premultiplied over black.
void composePreviewPass(const Tool3DMapping& renderer, int32_t step, MappingPreviewImage& image);

class MappingPreview {
  public:
    enum class Outcome { kUnchanged, kStopRequested, kDone, kStopped };

    // A preview request. Unchanged settings render nothing; while a pass runs, the pass is
    // asked to stop (the caller re-arms its retry timer). Otherwise the settings become the
    // last-rendered copy and the passes at 1/8, 1/4, 1/2 and full size run, each composed into
    // the image and announced through shown. A pass stopped by a change spoils the copy, so
    // the next request renders again even when the settings were set back meanwhile.
    Outcome request(Tool3DMapping& renderer, const Tool3DMappingData& current,
                    Tool3DMappingData& lastRendered, JQ::FColor16 drawing,
                    MappingPreviewImage& image, const std::function<void()>& shown);
    bool busy() const { return busy_; }

  private:
    bool busy_ = false;
};

// The presentation angles of a primitive: {horizontalAngle, verticalAngle}.
void defaultViewAngles(int32_t primitive, int32_t& horizontal, int32_t& vertical);
// "初期設定": every setting to its default except the primitive and the picture, then the
// primitive's presentation angles.
void resetMappingDefaults(Tool3DMappingData& settings);

// The light-position angle for a mouse point on the position dial centred at (cx, cy).
int32_t dialPosition(int32_t x, int32_t y, int32_t cx, int32_t cy);
// The light depth for a mouse point on the depth dial (base row baseY), 0..90.
int32_t dialDepth(int32_t x, int32_t y, int32_t cx, int32_t baseY);
