// Playing a recorder of 1000 steps that do nothing (code 0): the list's own cost per step, which
// should stay far below 100 ms for the whole recorder.
#include <benchmark/benchmark.h>

#include "recorder/macro_book_list.h"

namespace {

void BM_RecorderPlaysThousandEmptySteps(benchmark::State& state) {
    MacroBookList list;
    auto recorder = std::make_unique<CMacro>();
    for (int i = 0; i < 1000; ++i)
        recorder->steps.push_back(std::make_unique<CMacroCmd>(0, false, true, false));
    list.recorders.push_back(std::move(recorder));
    for (auto _ : state) {
        list.current = {0, -1};
        benchmark::DoNotOptimize(list.playRecorder(false, false));
    }
}
BENCHMARK(BM_RecorderPlaysThousandEmptySteps)->Unit(benchmark::kMillisecond);

}  // namespace
