// Targets: "Lumicraft" in the default face, turn 20, tilt 15, thickness 50, a 512 x 512 picture:
// final quality at a 1500 x 1500 target (render and coverage pass) under 150 ms; preview
// quality at a 947 x 947 target under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tools3d/text/text_scene.h"

namespace {

Tool3DStringData textBenchSettings() {
    Tool3DStringData s;
    s.horizontalAngle = 20;
    s.verticalAngle = 15;
    s.thickness = 50;
    s.textureSource = 0;
    std::vector<uint8_t> pixels(512 * 512 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 2048);
    s.texturePixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    s.textureWidth = s.textureHeight = 512;
    return s;
}

void textRenderOnce(Tool3DString& r, const Tool3DStringData& s, int m, int fine) {
    r.setParams(buildParams(s, JQ::FColor16(0x8080), m, m));
    r.prepareTarget(static_cast<int32_t>(m * 2.5));
    r.abortState = fine ? Tool3DString::kFinal : Tool3DString::kPreview;
    r.fine = fine;
    r.render();
    r.premultiply();
}

void BM_TextFinal(benchmark::State& state) {
    const Tool3DStringData s = textBenchSettings();
    Tool3DString r;
    for (auto _ : state) {
        textRenderOnce(r, s, 600, 1);
        benchmark::DoNotOptimize(r.colorBuffer.data());
    }
}
BENCHMARK(BM_TextFinal)->Unit(benchmark::kMillisecond);

void BM_TextPreview(benchmark::State& state) {
    const Tool3DStringData s = textBenchSettings();
    Tool3DString r;
    for (auto _ : state) {
        textRenderOnce(r, s, 379, 0);
        benchmark::DoNotOptimize(r.colorBuffer.data());
    }
}
BENCHMARK(BM_TextPreview)->Unit(benchmark::kMillisecond);

}  // namespace
