#pragma once
// The state of the one plug-in run in progress. The interface's callbacks receive no context,
// so the record, the working image and the progress live here once for the whole program; a
// second run while one is active is refused.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/filter/plugin/lumicraft_8bf.h"
#include "engine/filter/plugin/plugin_handle_table.h"

namespace JQ::Pinsel {

class Engine;
class FilterPSPlugin;
class PluginModule;

// The largest buffer or handle a plug-in may ask for, as the record announces it.
inline constexpr int32_t kPluginMaxSpace = 54304124;

struct PluginRunState {
    FilterRecord record{};
    FilterRecord recordCopy{};  // taken just before the first selector
    L8bfPlatformData platformData{};
    Engine* engine = nullptr;
    FBitmap* target = nullptr;
    std::span<FBitmap* const> masks;
    PluginModule* module = nullptr;
    FilterPSPlugin* plugin = nullptr;

    std::unique_ptr<FBitmap> working;   // the filtered area's pixels, output written here
    std::unique_ptr<FBitmap> maskCopy;  // the layer mask's area when the filter writes it
    IntPoint origin;                    // of the filtered area in the target
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    L8bfFilterCaseInfo caseInfo{};
    bool workingHasTransparency = false;
    bool workingHasLayerMask = false;
    int32_t colourPlanes = 0;  // the layer's channels: planes 0 .. colourPlanes - 1
    int32_t planes = 0;        // as the record announces them

    // The output of the last advance, written back at the next one.
    L8bfRect keptOutRect{};
    int32_t keptOutLo = 0;
    int32_t keptOutHi = -1;
    bool keptOutput = false;

    int32_t progressPosition = 0;  // 0 .. 1000
    bool progressBegun = false;
    std::atomic<bool> abortRequested{false};

    std::vector<uint8_t> inBuffer;
    std::vector<uint8_t> outBuffer;
    std::vector<uint8_t> maskBuffer;
    PluginHandleTable handles{kPluginMaxSpace};
};

// The run in progress, or null.
PluginRunState* activePluginRun();

// Holds the program's one run state for its lifetime; `owns()` is false when another run
// already holds it.
class PluginRunClaim {
  public:
    PluginRunClaim();
    ~PluginRunClaim();
    PluginRunClaim(const PluginRunClaim&) = delete;
    PluginRunClaim& operator=(const PluginRunClaim&) = delete;
    bool owns() const { return state_ != nullptr; }
    PluginRunState& state() { return *state_; }

  private:
    std::unique_ptr<PluginRunState> state_;
};

// The host's callbacks and suites (filled into the record by the run).
void fillPluginCallbacks(FilterRecord& record);
// Writes the kept output back, then serves the rectangles the record asks for; 0 or an error.
int16_t pluginAdvanceState();
// Writes the kept output into the working image (done by every advance and at the end).
void pluginWriteBack(PluginRunState& state);

}  // namespace JQ::Pinsel
