// Geometric transforms of a 1024 x 1024 16-bit RGB layer with an opacity plane (createRotated
// bilinear at 30 degrees, one quarter turn, mirrors) against pixman transforming a 1024 x 1024
// a8r8g8b8 image the same way (bilinear or nearest filter, SRC into a buffer of the result's
// size). Items are pixels of the source: ours moves 8 bytes a pixel (three 16-bit channels and
// the opacity), pixman 4.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tree/transform/mirror.h"
#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/transform/rotation.h"
#include "tests/engine/tree/transform/transform_test_support.h"

namespace {

constexpr int kTransformSide = 1024;
const double kAngle = 30 * M_PI / 180;

JQ::FBitmapRGB& benchLayer() {
    static std::unique_ptr<JQ::FBitmapRGB> layer = [] {
        // Tile chunks stay in the heap between iterations, as in a running program, instead
        // of going back to the system and faulting in again: pixman writes into one buffer.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        auto l = transformtest::makeLayer(kTransformSide, kTransformSide, true);
        std::vector<uint16_t> samples(size_t(kTransformSide) * 4);
        uint16_t* rows[3] = {samples.data(), samples.data() + kTransformSide,
                             samples.data() + 2 * kTransformSide};
        uint16_t* alpha[1] = {samples.data() + 3 * kTransformSide};
        uint32_t seed = 12345;
        for (int y = 0; y < kTransformSide; ++y) {
            for (uint16_t& s : samples) s = uint16_t((seed = seed * 1664525u + 1013904223u) >> 16);
            l->putRow({0, y}, kTransformSide, rows, false);
            l->opequePlane->putRow({0, y}, kTransformSide, alpha, false);
        }
        return l;
    }();
    return *layer;
}

// The layer with its noise opacity (every pixel opacity-weighted), then fully opaque.
JQ::FBitmapRGB& opaqueLayer() {
    static std::unique_ptr<JQ::FBitmapRGB> layer = [] {
        std::unique_ptr<JQ::FBitmapRGB> l(static_cast<JQ::FBitmapRGB*>(
            benchLayer().copyWithAttributes(kTransformSide, kTransformSide, 0, true)));
        l->copyPixelsFrom(benchLayer());
        l->opequePlane->fill(JQ::PixVec(uint16_t{0xFFFF}), 1);
        return l;
    }();
    return *layer;
}

void BM_CreateRotatedBilinear(benchmark::State& state) {
    JQ::FBitmap& layer =
        state.range(0) == 0 ? static_cast<JQ::FBitmap&>(benchLayer()) : opaqueLayer();
    for (auto _ : state) {
        auto out = JQ::createRotated(layer, float(std::sin(kAngle)), float(std::cos(kAngle)), true,
                                     false, nullptr);
        benchmark::DoNotOptimize(out.get());
    }
    state.SetItemsProcessed(state.iterations() * kTransformSide * kTransformSide);
}
BENCHMARK(BM_CreateRotatedBilinear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CreateRotated90(benchmark::State& state) {
    JQ::FBitmap& layer = benchLayer();
    for (auto _ : state) {
        auto out = JQ::createRotated90(layer, int32_t(state.range(0)), true);
        benchmark::DoNotOptimize(out.get());
    }
    state.SetItemsProcessed(state.iterations() * kTransformSide * kTransformSide);
}
BENCHMARK(BM_CreateRotated90)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Mirrors in place by whole tiles; 0 upside down, 1 left to right, 2 both (tiles half turned).
void BM_Mirror(benchmark::State& state) {
    JQ::FBitmap& layer = benchLayer();
    const int64_t how = state.range(0);
    for (auto _ : state) JQ::mirror(layer, how != 1, how != 0, true);
    state.SetItemsProcessed(state.iterations() * kTransformSide * kTransformSide);
}
BENCHMARK(BM_Mirror)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// pixman: SRC of the source through a transform into a destination of the result's size.
class PixmanTransform {
  public:
    PixmanTransform(int outW, int outH) : outW_(outW), outH_(outH) {
        uint32_t seed = 777;
        for (uint32_t& p : src_) p = (seed = seed * 1664525u + 1013904223u);
        dst_.resize(size_t(outW) * outH);
        srcImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTransformSide, kTransformSide,
                                             src_.data(), kTransformSide * 4);
        dstImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, outW, outH, dst_.data(), outW * 4);
    }
    ~PixmanTransform() {
        pixman_image_unref(srcImage_);
        pixman_image_unref(dstImage_);
    }
    PixmanTransform(const PixmanTransform&) = delete;
    PixmanTransform& operator=(const PixmanTransform&) = delete;

    // The destination-to-source matrix (a b c / d e f), c and f in pixels.
    void setTransform(double a, double b, double c, double d, double e, double f,
                      pixman_filter_t filter) {
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = pixman_double_to_fixed(a), t.matrix[0][1] = pixman_double_to_fixed(b);
        t.matrix[0][2] = pixman_double_to_fixed(c), t.matrix[1][0] = pixman_double_to_fixed(d);
        t.matrix[1][1] = pixman_double_to_fixed(e), t.matrix[1][2] = pixman_double_to_fixed(f);
        pixman_image_set_transform(srcImage_, &t);
        pixman_image_set_filter(srcImage_, filter, nullptr, 0);
    }
    void run() {
        pixman_image_composite32(PIXMAN_OP_SRC, srcImage_, nullptr, dstImage_, 0, 0, 0, 0, 0, 0,
                                 outW_, outH_);
        benchmark::DoNotOptimize(dst_.data());
    }

  private:
    int outW_, outH_;
    std::vector<uint32_t> src_ = std::vector<uint32_t>(size_t(kTransformSide) * kTransformSide);
    std::vector<uint32_t> dst_;
    pixman_image_t* srcImage_ = nullptr;
    pixman_image_t* dstImage_ = nullptr;
};

void BM_PixmanRotateBilinear(benchmark::State& state) {
    const double s = std::sin(kAngle), c = std::cos(kAngle);
    const int out = int(std::ceil(kTransformSide * (s + c))) + 1;
    PixmanTransform p(out, out);
    // Destination (X, Y) reads source centre + R (X - out/2, Y - out/2), pixel centres aligned.
    const double h = out / 2.0, m = kTransformSide / 2.0;
    p.setTransform(c, -s, m - c * h + s * h, s, c, m - s * h - c * h, PIXMAN_FILTER_BILINEAR);
    for (auto _ : state) p.run();
    state.SetItemsProcessed(state.iterations() * kTransformSide * kTransformSide);
}
BENCHMARK(BM_PixmanRotateBilinear)->Unit(benchmark::kMillisecond);

void BM_PixmanRotate90(benchmark::State& state) {
    PixmanTransform p(kTransformSide, kTransformSide);
    // Destination (X, Y) reads source (Y, kTransformSide - X): a clockwise quarter turn.
    p.setTransform(0, 1, 0, -1, 0, kTransformSide, PIXMAN_FILTER_NEAREST);
    for (auto _ : state) p.run();
    state.SetItemsProcessed(state.iterations() * kTransformSide * kTransformSide);
}
BENCHMARK(BM_PixmanRotate90)->Unit(benchmark::kMillisecond);

void BM_PixmanRotate180(benchmark::State& state) {
    PixmanTransform p(kTransformSide, kTransformSide);
    p.setTransform(-1, 0, kTransformSide, 0, -1, kTransformSide, PIXMAN_FILTER_NEAREST);
    for (auto _ : state) p.run();
    state.SetItemsProcessed(state.iterations() * kTransformSide * kTransformSide);
}
BENCHMARK(BM_PixmanRotate180)->Unit(benchmark::kMillisecond);

// 0 upside down (flip), 1 left to right (flop).
void BM_PixmanMirror(benchmark::State& state) {
    PixmanTransform p(kTransformSide, kTransformSide);
    if (state.range(0) == 0)
        p.setTransform(1, 0, 0, 0, -1, kTransformSide, PIXMAN_FILTER_NEAREST);
    else
        p.setTransform(-1, 0, kTransformSide, 0, 1, 0, PIXMAN_FILTER_NEAREST);
    for (auto _ : state) p.run();
    state.SetItemsProcessed(state.iterations() * kTransformSide * kTransformSide);
}
BENCHMARK(BM_PixmanMirror)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
