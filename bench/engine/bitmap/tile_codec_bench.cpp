// Encoding and decoding one 64 x 64 tile at each level, 8 and 16 bits, on the usual kinds of
// content. Arguments: level (0..2), kind (0 photo, 1 noise, 2 ramp, 3 flat).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/codec/tile_codec16.h"
#include "engine/bitmap/codec/tile_codec8.h"

namespace {

// Seeds its generator afresh on each call, so a kind yields the same tile every time and the
// encode and decode benchmarks work on identical content.
std::vector<uint16_t> makeTile(int kind) {
    std::mt19937 rng(42);
    std::vector<uint16_t> s(4096);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double v = 0;
            switch (kind) {
                case 0:
                    // A horizontal ramp of 0.25, a vertical wave of +-0.1 and noise of +-0.016
                    // keep the value between about 0.23 and 0.72, clear of the clamp. The cast to
                    // int must come before the - 4, as the generator's result is unsigned and
                    // would wrap.
                    v = 0.35 + 0.25 * (x / 63.0) + 0.2 * std::sin(y / 9.0) * 0.5 +
                        0.004 * (int(rng() % 9) - 4);
                    break;
                case 1:
                    v = (rng() % 65536) / 65535.0;
                    break;
                case 2:
                    // The largest x + y is 126, so the ramp runs from 0 to exactly 1 and is
                    // constant along each diagonal.
                    v = (x + y) / 126.0;
                    break;
                default:
                    // Becomes 26214 (0x6666) in every sample, and 0x66 after highBytes.
                    v = 0.4;
                    break;
            }
            s[y * 64 + x] = static_cast<uint16_t>(std::clamp(v, 0.0, 1.0) * 65535);
        }
    return s;
}

// Keeps the upper half of each sample without rounding, so 65535 becomes 255 and the 8-bit
// benchmarks see the same picture as the 16-bit ones.
std::vector<uint8_t> highBytes(const std::vector<uint16_t>& s) {
    std::vector<uint8_t> b(s.size());
    for (size_t i = 0; i < s.size(); ++i) b[i] = static_cast<uint8_t>(s[i] >> 8);
    return b;
}

// Output buffer shared by all four benchmarks. Each encode starts again at its beginning, so a
// record lasts only until the next one is written.
std::vector<uint8_t> area(20000);

void BM_Encode8(benchmark::State& state) {
    const auto s = highBytes(makeTile(static_cast<int>(state.range(1))));
    const int level = static_cast<int>(state.range(0));
    int32_t size = 0;
    for (auto _ : state) {
        // A new archive per iteration puts the position back to 0, which makes the position after
        // the write the record's length.
        JQ::MemArc arc(area.data(), static_cast<int32_t>(area.size()));
        JQ::writeTileRecord8(arc, s.data(), 0, 0, 8, level);
        size = arc.position;
        benchmark::DoNotOptimize(area.data());
    }
    state.counters["bytes"] = size;
}

void BM_Decode8(benchmark::State& state) {
    const auto s = highBytes(makeTile(static_cast<int>(state.range(1))));
    JQ::MemArc w(area.data(), static_cast<int32_t>(area.size()));
    JQ::writeTileRecord8(w, s.data(), 0, 0, 8, static_cast<int>(state.range(0)));
    // Cut to the exact length of the record, so the decoder's archive ends where the record does.
    // Encoding and copying happen once, before the timed loop.
    std::vector<uint8_t> rec(area.begin(), area.begin() + w.position);
    std::vector<uint8_t> out(4096);
    for (auto _ : state) {
        JQ::MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
        // The head has to be read first: it moves the archive on to the body and supplies the form
        // needed to decode it.
        const JQ::TileRecordHead head = JQ::readTileHead(arc);
        JQ::readTileBody8(arc, head.form, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Encode16(benchmark::State& state) {
    const auto s = makeTile(static_cast<int>(state.range(1)));
    const int level = static_cast<int>(state.range(0));
    int32_t size = 0;
    for (auto _ : state) {
        JQ::MemArc arc(area.data(), static_cast<int32_t>(area.size()));
        JQ::writeTileRecord16(arc, s.data(), 0, 0, 16, level);
        size = arc.position;
        benchmark::DoNotOptimize(area.data());
    }
    state.counters["bytes"] = size;
}

void BM_Decode16(benchmark::State& state) {
    const auto s = makeTile(static_cast<int>(state.range(1)));
    JQ::MemArc w(area.data(), static_cast<int32_t>(area.size()));
    JQ::writeTileRecord16(w, s.data(), 0, 0, 16, static_cast<int>(state.range(0)));
    std::vector<uint8_t> rec(area.begin(), area.begin() + w.position);
    std::vector<uint16_t> out(4096);
    for (auto _ : state) {
        JQ::MemArc arc(rec.data(), static_cast<int32_t>(rec.size()));
        JQ::TileRecordHead head = JQ::readTileHead(arc);
        // Unlike the 8-bit reader, which needs only the form, this one takes the whole head.
        JQ::readTileBody16(arc, head, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void levelsAndKinds(benchmark::internal::Benchmark* b) {
    // The order must match the range() indices above: level is range(0), kind is range(1). Three
    // levels by four kinds give 12 runs of each benchmark.
    b->ArgNames({"level", "kind"});
    for (int level = 0; level <= 2; ++level)
        for (int kind = 0; kind <= 3; ++kind) b->Args({level, kind});
}

BENCHMARK(BM_Encode8)->Apply(levelsAndKinds);
BENCHMARK(BM_Decode8)->Apply(levelsAndKinds);
BENCHMARK(BM_Encode16)->Apply(levelsAndKinds);
BENCHMARK(BM_Decode16)->Apply(levelsAndKinds);

}  // namespace
