// The first layout of a long line in the text box's record form, through the program's FreeType
// fonts: 200 characters in one face, and in five faces and sizes taking turns by runs of ten.
// Every iteration measures a fresh line, so each pays for the fonts it makes.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/stroke/text/glyph_line.h"
#include "platform/host/glyph_outline.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;

constexpr int kLineCharacters = 200;

// The program's font requests: the substituted face opened through fontconfig and FreeType.
class GlyphLineBenchFonts : public JQGlobal::Env {
  public:
    GlyphLineBenchFonts() : saved_(JQGlobal::environment()) { JQGlobal::setEnvironment(this); }
    ~GlyphLineBenchFonts() override { JQGlobal::setEnvironment(saved_); }
    GlyphLineBenchFonts(const GlyphLineBenchFonts&) = delete;
    GlyphLineBenchFonts& operator=(const GlyphLineBenchFonts&) = delete;
    void createFont(const char* face, int32_t height, bool italic, int32_t step) override {
        font_ = GlyphFont::create(face, height, italic, step);
    }
    void glyphOutline(uint32_t code, TmpPolyPolygon& outline, float* advance) override {
        if (font_)
            font_->outline(code, outline, advance);
        else if (advance)
            *advance = 0;
    }

  private:
    JQGlobal::Env* saved_;
    std::unique_ptr<GlyphFont> font_;
};

// "あいう..." in CP932, styled by runs of ten from the table of (face, size).
GlyphLine glyphBenchLine(int styles) {
    // "ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐ明朝", "ＭＳ Ｐゴシック" in CP932, and a face of no
    // substitution.
    static const std::array<const char*, 5> kFaces = {
        "\x82\x6c\x82\x72 \x96\xbe\x92\xa9",
        "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e",
        "\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9",
        "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
        "DejaVu Sans",
    };
    constexpr std::array<float, 5> kSizes = {24, 30, 18, 36, 12};
    GlyphLine line;
    for (int i = 0; i < kLineCharacters; ++i) {
        CharStyle& r = line.emplace_back();
        r.code = static_cast<uint16_t>(0x829F + i % 80);
        const auto style = static_cast<size_t>((i / 10) % styles);
        r.face.set(kFaces[style]);
        r.size = kSizes[style];
    }
    return line;
}

void BM_GlyphLineFirstLayout(benchmark::State& state) {
    GlyphLineBenchFonts fonts;
    const GlyphLine source = glyphBenchLine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GlyphLine line = source;
        line.measure();
        benchmark::DoNotOptimize(line.totalAdvance());
    }
    state.SetItemsProcessed(state.iterations() * kLineCharacters);
}
BENCHMARK(BM_GlyphLineFirstLayout)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
