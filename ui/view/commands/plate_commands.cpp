// The CMYK preview rows.
#include "ui/view/commands/plate_commands.h"

#include <array>

#include "document/commands/command_answer.h"
#include "engine/bitmap/node/fbitmap.h"
#include "ui/view/zud_view.h"

namespace {

// Mode is a template argument, so the lambdas capture nothing. The state function answers 1 only
// for the mode shown, so at most one of the six rows is marked.
template <int32_t Mode>
ViewCommandRow plateRow(uint32_t id, int32_t code) {
    return {id, code, viewShowsCmykSimulation,
            [](CZudView& v) { return v.cache.cmykPreview() == Mode ? 1 : 0; },
            [](CZudView& v, const ViewWorkerCall&) {
                v.cache.setCmykPreview(plateModeAfter(v.cache.cmykPreview(), Mode));
                // Follows the cache change so that the refresh sees the new mode.
                v.displaySettingsChanged();
                return kCommandDone;
            }};
}

const std::array<ViewCommandRow, 6>& plateRows() {
    // The ids do not follow the modes (35090 is mode 2, 35054 is mode 3), so a mode cannot be
    // computed from its id.
    static const std::array<ViewCommandRow, 6> rows = {{
        plateRow<1>(35053, 313),
        plateRow<2>(35090, 318),
        plateRow<3>(35054, 314),
        plateRow<4>(35055, 315),
        plateRow<5>(35056, 316),
        plateRow<6>(35057, 317),
    }};
    return rows;
}

}  // namespace

bool viewShowsCmykSimulation(CZudView& view) {
    // Colour kinds of a channel list: 1 grey, 3 CMYK.
    constexpr int32_t kGreyKind = 1, kCmykKind = 3;
    JQ::FBitmap* image = view.getImage();
    if (!image) return false;
    const int32_t kind = image->getChannelColors().colorKind();
    // Any kind other than these two counts as simulated.
    return kind != kGreyKind && kind != kCmykKind;
}

int32_t plateModeAfter(int32_t current, int32_t chosen) {
    // With 3 shown, choosing 3 gives 0 and choosing 5 gives 5.
    return current == chosen ? 0 : chosen;
}

std::span<const ViewCommandRow> plateCommandRows() {
    return plateRows();
}
