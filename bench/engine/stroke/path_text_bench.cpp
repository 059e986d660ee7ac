// Text along paths and path thumbnails: measuring a text of 1,000 characters (the walk and its
// font requests, through an environment that answers at once), the same characters measured
// record by record, and a 32 x 32 thumbnail of 1,000 chains drawn to the end.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/glyph_line.h"
#include "engine/stroke/unit_bez.h"
#include "engine/stroke/view/view_icon.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;

constexpr int kCharacters = 1000;
constexpr int kChains = 1000;

// Every character advances 12; fonts cost nothing.
class FixedAdvanceFonts : public JQGlobal::Env {
  public:
    FixedAdvanceFonts() { JQGlobal::setEnvironment(this); }
    ~FixedAdvanceFonts() override { JQGlobal::setEnvironment(nullptr); }
    void createFont(const char*, int32_t, bool, int32_t) override {}
    void glyphOutline(uint32_t, TmpPolyPolygon&, float* advance) override { *advance = 12; }
};

// A thousand characters in runs of ten, the size changing between runs.
std::unique_ptr<AttrStringBody> longText() {
    auto text = std::make_unique<AttrStringBody>();
    text->append(std::make_unique<FatCharSpace>(-3));
    for (int run = 0; run < kCharacters / 10; ++run) {
        text->append(std::make_unique<FatFontSize>(run % 2 ? 20.0f : 30.0f));
        text->append(std::make_unique<FatString>(std::vector<uint16_t>(10, 0x82A0)));
    }
    return text;
}

void BM_MeasureText(benchmark::State& state) {
    FixedAdvanceFonts fonts;
    const auto text = longText();
    for (auto _ : state) benchmark::DoNotOptimize(text->measure().width);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_MeasureText);

void BM_GlyphLineMeasure(benchmark::State& state) {
    FixedAdvanceFonts fonts;
    GlyphLine line;
    longText()->buildGlyphs(line);
    for (auto _ : state) {
        line.measure();
        benchmark::DoNotOptimize(line.totalAdvance());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_GlyphLineMeasure);

void BM_ViewIconChains(benchmark::State& state) {
    Basis path;
    for (int i = 0; i < kChains; ++i) {
        const float x = static_cast<float>(i % 40) * 16, y = static_cast<float>(i / 40) * 19;
        Pt* p[4] = {new Pt({x, y}), new Pt({x + 4, y + 12}), new Pt({x + 10, y + 12}),
                    new Pt({x + 14, y})};
        for (Pt* q : p) path.insert(q);
        path.insert(new UnitBez(p[0], p[1], p[2], p[3]));
    }
    ViewIcon icon(&path, 32, 32, 640, 480);
    for (auto _ : state) {
        icon.unitChanged(nullptr);
        icon.dirtyBounds = FRectF{0, 0, 639, 479, 1};
        int32_t drawn = 0;
        while (const int32_t n = icon.render(5)) drawn += n;
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * kChains);
}
BENCHMARK(BM_ViewIconChains);

}  // namespace
