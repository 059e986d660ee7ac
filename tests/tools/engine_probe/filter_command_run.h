#pragma once
// engine_probe filter CFilter<Name> ... thread=1 [cancel-at=K]: the command's engine runs as a
// confirmed run of the program does: through the preview request, the worker thread and a
// headless view, the run handed over while the worker goes on, and the undo step kept at the
// end message. The view's messages are printed one a line: "1125", "1124 TOTAL DONE" for each
// progress message, "1126", then "push" (one undo step) or "rollback" (the layer as before).
// cancel-at=K holds Esc from the K-th progress message: the run stops and rolls back.

#include <cstdint>
#include <memory>

namespace JQ {
class FBitmap;
class FBitmapRoot;
}  // namespace JQ
namespace JQ::Pinsel {
class Filter;
}

namespace engine_probe {

// Returns true when the run was cancelled (and rolled back).
bool runProbeCommandFinal(std::unique_ptr<JQ::Pinsel::Filter> filter, JQ::FBitmap& layer,
                          JQ::FBitmapRoot& root, int32_t cancelAt);

}  // namespace engine_probe
