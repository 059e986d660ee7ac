// The colour-range window's Apply on a 4000 x 3000 16-bit RGB document: the action built from the
// record and run by the view's painting engine until the selection is made (target under 1 s),
// for a colour kind (reds, along the top right) and a brightness kind (highlights).

#include <benchmark/benchmark.h>

#include "app/dialog_params/color_area_to_selection_params.h"
#include "engine/pinsel/aid.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/commands/select_color_range.h"

namespace {

void BM_ColourRangeApply(benchmark::State& state) {
    JQ::testing::ViewDocument doc(4000, 3000, [](int32_t x, int32_t y) {
        return JQ::testing::ViewRgba{uint16_t(x * 16), uint16_t(y * 21), uint16_t(y * 9), 0xFFFF};
    });
    viewtest::ShownView shown(doc, 1600, 1000);
    ColorAreaToSelectionParams params;
    params.kind = static_cast<int32_t>(state.range(0));
    params.tolerance = 40;
    params.mode = 0;
    for (auto _ : state) {
        std::unique_ptr<JQ::Pinsel::Aid> aid = makeColorRangeAid(shown.view->getDocState(), params);
        if (!aid) {
            state.SkipWithError("the record builds no action");
            break;
        }
        runCommandAid(*shown.view, aid.release());
    }
    // A selection that was never made would time nothing.
    if (!doc.root.plane(doc.root.activeChannel)) state.SkipWithError("Apply made no selection");
}
BENCHMARK(BM_ColourRangeApply)->Arg(2)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
