// The buffered driver's own cost on the shared picture: engines that do nothing (whole region and
// row bands), a whole-region engine that marks every tile without changing a sample (the full
// write-back), and two real commands on top of it (mirage, Gauss radius 10).
#include "bench/filters/filter_command_bench.h"
#include "engine/filter/buffered/filter_buff.h"
#include "engine/filter/buffered/filter_buff_memory.h"
#include "filters/blurs/blur_commands.h"
#include "filters/records/filter_retouch_commands.h"

namespace {

// Loads the region and hands it over; nothing is marked, nothing written back.
class DriverNullWhole : public JQ::Pinsel::FilterWhole {
  public:
    bool processWhole(JQ::Pinsel::Engine&, const BoundRect&,
                      const JQ::Pinsel::FilterRows&) override {
        return true;
    }
};

// Marks every tile of the region unchanged: every tile goes through the write-back.
class DriverMarkAllWhole : public JQ::Pinsel::FilterWhole {
  public:
    bool processWhole(JQ::Pinsel::Engine&, const BoundRect& work,
                      const JQ::Pinsel::FilterRows& rows) override {
        const int32_t first = (work.top - rows.bufferY) / 64,
                      last = (work.bottom - rows.bufferY) / 64;
        const int32_t left = (work.left - rows.bufferX) / 64,
                      right = (work.right - rows.bufferX) / 64;
        for (int32_t r = first; r <= last; ++r)
            for (int32_t c = left; c <= right; ++c) markChangedTile(c, r);
        return true;
    }
};

// Row bands with the margins of a radius-10 blur; the result rows stay the source.
class DriverNullRows : public JQ::Pinsel::FilterBuff {
  public:
    explicit DriverNullRows(int32_t margin) : margin_(margin) {}
    void margins(JQ::Pinsel::FilterMargins& m) override {
        m.top = m.bottom = m.left = m.right = margin_;
    }

  private:
    int32_t margin_;
};

// Without the block a previous run left: the run maps and faults in its buffers afresh.
void BM_DriverWholeNullFreshMemory(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        JQ::Pinsel::releaseFilterBuffMemory();
        return std::make_unique<DriverNullWhole>();
    });
}
BENCHMARK(BM_DriverWholeNullFreshMemory)->Unit(benchmark::kMillisecond);

void BM_DriverWholeNull(benchmark::State& state) {
    runFilterCommandBench(state, [] { return std::make_unique<DriverNullWhole>(); });
}
BENCHMARK(BM_DriverWholeNull)->Unit(benchmark::kMillisecond);

void BM_DriverWholeWriteBack(benchmark::State& state) {
    runFilterCommandBench(state, [] { return std::make_unique<DriverMarkAllWhole>(); });
}
BENCHMARK(BM_DriverWholeWriteBack)->Unit(benchmark::kMillisecond);

void BM_DriverRowsNull(benchmark::State& state) {
    const auto margin = static_cast<int32_t>(state.range(0));
    runFilterCommandBench(state, [margin] { return std::make_unique<DriverNullRows>(margin); });
}
BENCHMARK(BM_DriverRowsNull)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_DriverMirageCount9(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        CFilterMirrage::Record record = CFilterMirrage::defaultRecord();
        record.fields[4] = 9;
        return CFilterMirrage::apply(record);
    });
}
BENCHMARK(BM_DriverMirageCount9)->Unit(benchmark::kMillisecond);

void BM_DriverGaussRadius10(benchmark::State& state) {
    runFilterCommandBench(state, [] {
        CFilterShadingGauss::Record record = CFilterShadingGauss::defaultRecord();
        record.fields[1] = filterRecordFloatBits(10.0f);
        return CFilterShadingGauss::apply(record);
    });
}
BENCHMARK(BM_DriverGaussRadius10)->Unit(benchmark::kMillisecond);

}  // namespace
