// A fill against a memcpy of the same size: storing a pattern should cost no more than copying.
// Sizes from a few rows through one tile to well beyond the caches.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/bulk_copy.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t bytes : {256, 8192, 65536, 1 << 20, 16 << 20}) b->Arg(bytes);
}

void BM_FillWords(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0));
    std::vector<uint16_t> d(bytes / 2 + 1);
    uint16_t value = 0x1234;
    for (auto _ : state) {
        JQ::fillWords(d.data() + 1, value, static_cast<int32_t>(bytes / 2));  // off 32 bytes
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FillWords)->Apply(sizes);

void BM_Memcpy(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0));
    std::vector<uint16_t> s(bytes / 2 + 1, 0x1234), d(bytes / 2 + 1);
    for (auto _ : state) {
        std::memcpy(d.data() + 1, s.data() + 1, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Memcpy)->Apply(sizes);

void BM_FillDwords(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> d(bytes / 4);
    for (auto _ : state) {
        JQ::fillDwords(d.data(), 0x12345678u, static_cast<int32_t>(bytes / 4));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FillDwords)->Apply(sizes);

}  // namespace
