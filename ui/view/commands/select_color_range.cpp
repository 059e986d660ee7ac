/*
 * Selects by colour or brightness from the dialog's settings. colorRangeWorker gives
 * runViewDialogWorker a step that has makeColorRangeAid build the action and then passes it to the
 * engine. makeColorRangeAid converts the tolerance and the combine mode, then picks a brightness
 * action or a colour action; for the latter colorRangeColour supplies the colour.
 */
#include "ui/view/commands/select_color_range.h"

#include <algorithm>

#include "app/dialog_params/color_area_to_selection_params.h"
#include "books/pinsel/uzud_pinsel.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace JP = JQ::Pinsel;

namespace {

constexpr int32_t kColorRangeFirstHue = 2;
constexpr int32_t kColorRangeHighlights = 9;
constexpr int32_t kColorRangeMidtones = 10;
constexpr int32_t kColorRangeShadows = 11;

// Clamps first because the cast alone would wrap: 65536 would become 0.
uint16_t colorRangeSample(int32_t v) {
    return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF));
}

}  // namespace

uint16_t colorRangeTolerance(int32_t tolerance) {
    // Meant for 0 to 200, where the result fits 16 bits; 100 gives 101 x 65535 / 201 = 32930. At
    // 201 the quotient is 65861, which the cast would wrap to 325.
    return static_cast<uint16_t>((tolerance + 1) * 65535 / 201);
}

int32_t colorRangeCombine(int32_t mode) {
    switch (mode) {
        case 1:
            return JP::AidSelectionColorBase::add;
        case 2:
            return JP::AidSelectionColorBase::subtract;
        // Mode 0 and any unknown mode replace the selection.
        default:
            return JP::AidSelectionColorBase::replace;
    }
}

JQ::FColorValue colorRangeColour(const ColorAreaToSelectionParams& params) {
    const int32_t kind = params.kind;
    if (kind == 0) {
        const ColorSpec& c = params.spot;
        // The spot colour is taken as CMYK only when all four inks are non-negative; a single
        // negative one, such as black = -1, selects the RGB values instead.
        if (c.cyan >= 0 && c.magenta >= 0 && c.yellow >= 0 && c.black >= 0)
            return JQ::FColorValue(
                JQ::FCmyk16(colorRangeSample(c.cyan), colorRangeSample(c.magenta),
                            colorRangeSample(c.yellow), colorRangeSample(c.black), 0xFFFF));
        return JQ::FColorValue(JQ::FColor16(colorRangeSample(c.red), colorRangeSample(c.green),
                                            colorRangeSample(c.blue), 0xFFFF));
    }
    // Kind 5 gives index 3, the cyan entry. The separators 1 and 8 give -1 and 6, both outside the
    // table, and fall through to the last return.
    const int32_t hue = kind - kColorRangeFirstHue;
    if (hue >= 0 && hue < static_cast<int32_t>(kColorRangeHues.size())) {
        const auto& rgb = kColorRangeHues[static_cast<size_t>(hue)];
        return JQ::FColorValue(JQ::FColor16(rgb[0], rgb[1], rgb[2], 0xFFFF));
    }
    return JQ::FColorValue(uint16_t{0xFFFF});
}

std::unique_ptr<JP::Aid> makeColorRangeAid(DocImageState* state,
                                           const ColorAreaToSelectionParams& params) {
    const uint16_t tolerance = colorRangeTolerance(params.tolerance);
    const int32_t combine = colorRangeCombine(params.mode);
    if (params.kind >= kColorRangeHighlights && params.kind <= kColorRangeShadows) {
        // The engine's codes are not in the list's order: kinds 9, 10 and 11 become 0, 2 and 1, so
        // kind - 9 would swap midtones and shadows.
        const uint16_t range = params.kind == kColorRangeHighlights ? 0
                               : params.kind == kColorRangeMidtones ? 2
                                                                    : 1;
        return std::make_unique<JP::AidSelectionColorBright>(state, 0, false, combine, tolerance,
                                                             range);
    }
    return std::make_unique<JP::AidSelectionFColor>(state, 0, false, combine, tolerance, true, true,
                                                    true, colorRangeColour(params));
}

int colorRangeWorker(CZudView& view, const ViewWorkerCall& call) {
    ColorAreaToSelectionParams params;
    ViewDialogWork work{.commandId = 33505,
                        .templateId = ColorAreaToSelectionParams::kTemplateId,
                        .params = &params,
                        .applies = [](CZudView& v) { return commandEngine(v).hasTarget(); },
                        .run =
                            [&params](CZudView& v) {
                                // release() hands the action over to the engine, which owns it
                                // from here; a unique_ptr still holding it would delete it a
                                // second time.
                                runCommandAid(v,
                                              makeColorRangeAid(v.getDocState(), params).release());
                            }};
    return runViewDialogWorker(view, call, work);
}
