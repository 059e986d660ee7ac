// Row kernels on one 64 x 64 tile (8192 bytes) against a plain loop or memcpy baseline.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/bitmap/runtime/bulk_copy.h"
#include "engine/bitmap/runtime/row_kernels.h"
#include "engine/bitmap/runtime/row_kernels_plain.h"

namespace {

constexpr int kSamples = 4096;
constexpr int kBytes = kSamples * 2;

struct Rows {
    std::vector<uint16_t> a, b, c, d, m;
    Rows() : a(kSamples), b(kSamples), c(kSamples), d(kSamples), m(kSamples) {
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

Rows& rows() {
    static Rows r;
    return r;
}

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_CopyTile_Memcpy(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        std::memcpy(r.d.data(), r.a.data(), kBytes);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_CopyTile_Memcpy);

void BM_CopyTile_Kernel(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        JQ::copyTile16SSE(r.d.data(), r.a.data());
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

void BM_FillWords(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        JQ::fillWords(r.d.data(), 0x1234, kSamples);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_FillWords);

// Same-signature kernels: the plain form is the loop baseline.
using Binary = void (*)(uint16_t*, const uint16_t*, const uint16_t*, int32_t);

template <Binary Fn>
void BM_Binary(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        Fn(r.d.data(), r.a.data(), r.b.data(), kBytes);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Binary<JQ::plain::multiplyRows16>)->Name("BM_Multiply_Plain");
BENCHMARK(BM_Binary<JQ::multiplyRows16>)->Name("BM_Multiply_Fast");
BENCHMARK(BM_Binary<JQ::plain::screenRows16>)->Name("BM_Screen_Plain");
BENCHMARK(BM_Binary<JQ::screenRows16>)->Name("BM_Screen_Fast");

template <void (*Fn)(uint16_t*, const uint16_t*, uint16_t, int32_t)>
void BM_Mix(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        Fn(r.d.data(), r.a.data(), 40000, kSamples / 8);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Mix<JQ::plain::mixRows16>)->Name("BM_Mix_Plain");
BENCHMARK(BM_Mix<JQ::mixRows16>)->Name("BM_Mix_Fast");

template <void (*Fn)(uint16_t*, const uint16_t*, const uint16_t*, int32_t)>
void BM_Masked(benchmark::State& state) {
    auto& r = rows();
    for (auto _ : state) {
        Fn(r.d.data(), r.a.data(), r.m.data(), kSamples / 8);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Masked<JQ::plain::copyRowsMasked16>)->Name("BM_MaskedCopy_Plain");
BENCHMARK(BM_Masked<JQ::copyRowsMasked16>)->Name("BM_MaskedCopy_Fast");

template <void (*Fn)(uint16_t*, uint16_t*, uint16_t*, const uint16_t*, const uint16_t*,
                     const uint16_t*, int32_t)>
void BM_ThreeChannel(benchmark::State& state) {
    auto& r = rows();
    std::vector<uint16_t> p0 = r.a, p1 = r.b, p2 = r.c;
    for (auto _ : state) {
        Fn(p0.data(), p1.data(), p2.data(), r.d.data(), r.m.data(), r.a.data(), kBytes);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_ThreeChannel<JQ::plain::softLightRows16>)->Name("BM_SoftLight_Plain");
BENCHMARK(BM_ThreeChannel<JQ::softLightRows16>)->Name("BM_SoftLight_Fast");
BENCHMARK(BM_ThreeChannel<JQ::plain::addCappedRows16>)->Name("BM_AddCapped_Plain");
BENCHMARK(BM_ThreeChannel<JQ::addCappedRows16>)->Name("BM_AddCapped_Fast");
BENCHMARK(BM_ThreeChannel<JQ::plain::colorRows16>)->Name("BM_Color_Plain");
BENCHMARK(BM_ThreeChannel<JQ::colorRows16>)->Name("BM_Color_Fast");

template <int32_t (*Fn)(uint16_t*, const uint8_t*, int32_t)>
void BM_Widen(benchmark::State& state) {
    auto& r = rows();
    std::vector<uint8_t> src(kSamples, 0x7F);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Fn(r.d.data(), src.data(), kSamples));
        benchmark::ClobberMemory();
    }
    setBytes(state);
}
BENCHMARK(BM_Widen<JQ::plain::widenBytesTo16>)->Name("BM_Widen_Plain");
BENCHMARK(BM_Widen<JQ::widenBytesTo16>)->Name("BM_Widen_Fast");

}  // namespace
