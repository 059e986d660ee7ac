// Row kernels on one 64 x 64 tile (8192 bytes) against a plain loop or memcpy baseline.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/runtime/row_kernels.h"

namespace {

// The kernels below take their length in different units: bytes (kBytes, 8192), samples (kSamples,
// 4096) or groups of eight samples (kSamples / 8, 512). A call with the wrong unit would cover a
// different part of the tile.
constexpr int kSamples = 4096;
constexpr int kBytes = kSamples * 2;

struct Rows {
    // a, b and c serve as sources, m as the mask, and d as the destination of most benchmarks.
    // Each vector holds one full tile.
    std::vector<uint16_t> a, b, c, d, m;
    Rows() : a(kSamples), b(kSamples), c(kSamples), d(kSamples), m(kSamples) {
        // The fixed seed gives the same operands in every run, so timings of kernels whose speed
        // depends on the data stay comparable.
        std::mt19937 rng(3);
        for (int i = 0; i < kSamples; ++i) {
            a[i] = static_cast<uint16_t>(rng());
            b[i] = static_cast<uint16_t>(rng());
            c[i] = static_cast<uint16_t>(rng());
            d[i] = static_cast<uint16_t>(rng());
            // A soft edge: whole empty and full groups with a mixed band between.
            m[i] = static_cast<uint16_t>(i < 1024 ? 0 : i < 3072 ? rng() : 65535);
        }
    }
};

// Built on first use and then shared by all benchmarks. Nothing restores d between them, so one
// that reads d gets what an earlier one left there.
Rows& rows() {
    static Rows r;
    return r;
}

// Counts one tile of 16-bit samples per iteration, whatever the kernel reads or writes. The rates
// therefore compare well between forms of one kernel, but are not the total memory traffic.
void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_CopyTile_Memcpy(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        std::memcpy(r.d.data(), r.a.data(), kBytes);
        // Makes the compiler treat memory as read and changed here; without it, repeated identical
        // copies could be merged or dropped.
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_CopyTile_Memcpy);

void BM_CopyTile_Kernel(benchmark::State& state) {
    auto& r = rows();
    // Fetched before the loop so that choosing the kernel table is not timed.
    const JQ::RowKernels& k = JQ::fastKernels();
    for (auto _ : state) {
        // Takes no length: the size of a tile is built into the kernel.
        k.copyTile16SSE(r.d.data(), r.a.data());
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_CopyTile_Kernel);

void BM_CopyBytes(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        JQ::copyBytes(r.d.data(), r.a.data(), kBytes);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_CopyBytes);

using Instance = const JQ::RowKernels& (*)();

// Same-signature kernels, each in its plain (the loop baseline) and its fast form.
using Binary = void (*JQ::RowKernels::*)(uint16_t*, const uint16_t*, const uint16_t*, int32_t);

// fn names a function pointer member of RowKernels and instance supplies the table to read it
// from. The plain and fast runs thus share this body and differ only in the table.
void BM_Binary(benchmark::State& state, Binary fn, Instance instance) {
    auto& r = rows();
    const JQ::RowKernels& k = instance();
    for (auto _ : state) {
        (k.*fn)(r.d.data(), r.a.data(), r.b.data(), kBytes);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK_CAPTURE(BM_Binary, Multiply_Plain, &JQ::RowKernels::multiplyRows16, JQ::plainKernels);
BENCHMARK_CAPTURE(BM_Binary, Multiply_Fast, &JQ::RowKernels::multiplyRows16, JQ::fastKernels);
BENCHMARK_CAPTURE(BM_Binary, Screen_Plain, &JQ::RowKernels::screenRows16, JQ::plainKernels);
BENCHMARK_CAPTURE(BM_Binary, Screen_Fast, &JQ::RowKernels::screenRows16, JQ::fastKernels);

void BM_Mix(benchmark::State& state, Instance instance) {
    auto& r = rows();
    const JQ::RowKernels& k = instance();
    for (auto _ : state) {
        // d is both an input of the mix and its result, and it is not reset, so each iteration
        // continues from the previous one.
        k.mixRows16(r.d.data(), r.a.data(), 40000, kSamples / 8);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK_CAPTURE(BM_Mix, Plain, JQ::plainKernels);
BENCHMARK_CAPTURE(BM_Mix, Fast, JQ::fastKernels);

void BM_MaskedCopy(benchmark::State& state, Instance instance) {
    auto& r = rows();
    const JQ::RowKernels& k = instance();
    for (auto _ : state) {
        // In groups of eight the mask is empty for groups 0 to 127, random for 128 to 383 and full
        // for 384 to 511, so any shortcuts for empty or full groups are timed together with the
        // general path.
        k.copyRowsMasked16(r.d.data(), r.a.data(), r.m.data(), kSamples / 8);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK_CAPTURE(BM_MaskedCopy, Plain, JQ::plainKernels);
BENCHMARK_CAPTURE(BM_MaskedCopy, Fast, JQ::fastKernels);

using ThreeChannel = void (*JQ::RowKernels::*)(uint16_t*, uint16_t*, uint16_t*, const uint16_t*,
                                               const uint16_t*, const uint16_t*, int32_t);

void BM_ThreeChannel(benchmark::State& state, ThreeChannel fn, Instance instance) {
    auto& r = rows();
    const JQ::RowKernels& k = instance();
    // The kernel gets these three through writable pointers, so it works on copies and the shared
    // rows stay as they were for other benchmarks. The copies are made once: every iteration
    // starts from the previous output.
    std::vector<uint16_t> p0 = r.a, p1 = r.b, p2 = r.c;
    for (auto _ : state) {
        (k.*fn)(p0.data(), p1.data(), p2.data(), r.d.data(), r.m.data(), r.a.data(), kBytes);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK_CAPTURE(BM_ThreeChannel, SoftLight_Plain, &JQ::RowKernels::softLightRows16,
                  JQ::plainKernels);
BENCHMARK_CAPTURE(BM_ThreeChannel, SoftLight_Fast, &JQ::RowKernels::softLightRows16,
                  JQ::fastKernels);
BENCHMARK_CAPTURE(BM_ThreeChannel, AddCapped_Plain, &JQ::RowKernels::addCappedRows16,
                  JQ::plainKernels);
BENCHMARK_CAPTURE(BM_ThreeChannel, AddCapped_Fast, &JQ::RowKernels::addCappedRows16,
                  JQ::fastKernels);
BENCHMARK_CAPTURE(BM_ThreeChannel, Color_Plain, &JQ::RowKernels::colorRows16, JQ::plainKernels);
BENCHMARK_CAPTURE(BM_ThreeChannel, Color_Fast, &JQ::RowKernels::colorRows16, JQ::fastKernels);

void BM_Widen(benchmark::State& state, Instance instance) {
    auto& r = rows();
    const JQ::RowKernels& k = instance();
    // 4096 source bytes become 4096 16-bit samples, and the rate below counts the 8192 bytes of
    // output.
    std::vector<uint8_t> src(kSamples, 0x7F);
    for (auto _ : state) {
        benchmark::DoNotOptimize(k.widenBytesTo16(r.d.data(), src.data(), kSamples));
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK_CAPTURE(BM_Widen, Plain, JQ::plainKernels);
BENCHMARK_CAPTURE(BM_Widen, Fast, JQ::fastKernels);

}  // namespace
