// Repainting the styled text box with 200 characters in five faces and sizes, through the real
// glyph fonts (target under 10 ms): with the line already measured, after a style change that
// lays it out again, with the whole line visible in a very wide box, and the first layout of a
// text, which measures every character (one font opened per character by the line's measure).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "app/text/cp932_convert.h"
#include "platform/host/w_global_env.h"
#include "ui/controls/text/edit_text_chip.h"

namespace {

QApplication& chipBenchApp() {
    static int argc = 1;
    static char name[] = "bench_ui";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

JQ::WGlobalEnv& chipBenchEnv() {
    static JQ::WGlobalEnv env;
    JQ::JQGlobal::setEnvironment(&env);
    return env;
}

// 200 characters, kana and Latin, in runs of forty per face and size.
void fillChipBox(CEditTextChip& box) {
    const char* faces[] = {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック",
                           "DejaVu Sans"};
    const float sizes[] = {12, 18, 24, 30, 40};
    box.setText(nullptr);
    QString text;
    for (int i = 0; i < 200; ++i) text += i % 2 ? QChar('a' + i % 26) : QChar(0x3042 + i % 40);
    const auto bytes = cp932FromUtf8(text.toStdString()).value_or(std::string());
    box.setSelection(0, 0, false);
    box.insertPlainText(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    for (int run = 0; run < 5; ++run) {
        JQ::FStroke::CharStyle s;
        s.face = cp932FromUtf8(faces[run]).value_or(std::string()).c_str();
        s.size = sizes[run];
        s.colour = {static_cast<uint16_t>(run * 12000), 0x4000, 0x8000, 0xFFFF};
        s.opacity = static_cast<uint16_t>(0xFFFF - run * 6000);
        s.sameMask = -1;
        box.applyStyle(run * 40, run * 40 + 40, s);
    }
}

void runChipRepaint(benchmark::State& state, int width, bool restyle, bool cold = false) {
    chipBenchApp();
    chipBenchEnv();
    CEditTextChip box;
    box.resize(width, 80);
    fillChipBox(box);
    box.setSelection(30, 90, false);
    QImage target(box.size(), QImage::Format_RGB32);
    int flip = 0;
    for (auto _ : state) {
        if (cold) {
            CEditTextChip::forgetMeasures();
            box.setLayoutFlags(-1 - (++flip & 1));  // a new layout; only the colour bit differs
        }
        if (restyle) {
            JQ::FStroke::CharStyle s;
            s.spacing = static_cast<float>(++flip & 1);
            s.sameMask = JQ::FStroke::styleSpacing;
            box.applyStyle(0, 200, s);
        }
        box.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_ChipRepaint(benchmark::State& state) {
    runChipRepaint(state, 600, false);
}
void BM_ChipRepaintRestyled(benchmark::State& state) {
    runChipRepaint(state, 600, true);
}
void BM_ChipRepaintWholeLine(benchmark::State& state) {
    runChipRepaint(state, 6000, false);
}

// The first layout of a text measures every character through the glyph fonts once.
void BM_ChipFirstLayout(benchmark::State& state) {
    runChipRepaint(state, 600, false, true);
}

BENCHMARK(BM_ChipRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChipRepaintRestyled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChipRepaintWholeLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChipFirstLayout)->Unit(benchmark::kMillisecond);

}  // namespace
