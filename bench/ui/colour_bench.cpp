// The colour picker's planes, rebuilt on every slider move (targets: RGB and HSV under 4 ms,
// CMYK under 8 ms), and a 116 x 116 gradient preview (under 3 ms).

#include <benchmark/benchmark.h>

#include <QImage>

#include "engine/tree/scans/tree_services.h"
#include "ui/panel/colour/kinds/color_grad.h"
#include "ui/panel/colour/picker/picker_math.h"

namespace {

// The groups of values are set independently and do not describe one colour: the RGB values work
// out to a hue of 270 degrees, while the hue field says 200.
PickerComponents colourBenchComponents() {
    PickerComponents c;
    c.red = 0x8000, c.green = 0x4000, c.blue = 0xC000;
    c.hue = 200, c.saturation = 60, c.brightness = 80;
    c.cyan = 0x2000, c.magenta = 0x3000, c.yellow = 0x4000, c.black = 0x1000;
    return c;
}

// The argument goes straight to makePlane as its mode, and the components stay the same, so the
// runs differ by mode alone.
void colourPlane(benchmark::State& state) {
    const PickerComponents c = colourBenchComponents();
    const auto mode = static_cast<int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(makePlane(mode, c));
}
BENCHMARK(colourPlane)->Arg(1)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

void colourGradientPreview(benchmark::State& state) {
    JQ::installTreeServices();
    CColorGrad grad;
    // Between the two ends each colour channel crosses its full range, two rising and one falling,
    // while the last value stays at 0xFFFF.
    grad.fields.start = JQ::PixVec(JQ::FColor16(0, 0, 65535, 0xFFFF));
    grad.fields.end = JQ::PixVec(JQ::FColor16(65535, 65535, 0, 0xFFFF));
    grad.fields.style = static_cast<int32_t>(state.range(0));
    grad.fields.repeat = 3;
    // Made once and painted over in each round, so its allocation is not timed.
    QImage image(116, 116, QImage::Format_RGB32);
    for (auto _ : state) grad.paint(image, image.rect());
}
BENCHMARK(colourGradientPreview)->Arg(2)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
