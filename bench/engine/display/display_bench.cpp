// The display conversions per 64 x 64 RGB tile (16 to 8 bits plain, dithered, corrected in each
// colour mode; the 8-bit correction alone), and a full-screen redraw: every screen tile of a
// 1920 x 1080 view rendered by the zoom engine from a one-layer document, laid over the
// transparency checker, converted for display and sent out in bands through the
// device-context wrapper to a surface that takes the bands. Items are pixels.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/engine/display/zoom_source.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "engine/display/display_settings.h"
#include "engine/display/wdc/region_cache.h"
#include "engine/display/wdc/wdc.h"

namespace {

using namespace JQ;
using benchdisplay::ZoomSource;

const ZoomSource& displaySource() {
    static const ZoomSource source(2048);
    return source;
}

void BM_ConvertTilePlain(benchmark::State& state) {
    const RgbTiles& tile = displaySource().colourTiles[5];
    PixBlk8 out[3];
    for (auto _ : state) {
        out[0] = PixBlk8(tile.r);
        out[1] = PixBlk8(tile.g);
        out[2] = PixBlk8(tile.b);
        benchmark::DoNotOptimize(out[0].data);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}

void BM_ConvertTileDithered(benchmark::State& state) {
    const RgbTiles& tile = displaySource().colourTiles[5];
    const PixBlk16 src[3] = {tile.r, tile.g, tile.b};
    PixBlk8 out[3];
    for (auto _ : state) {
        convertRgbTiles16To8Dithered(src, out);
        benchmark::DoNotOptimize(out[0].data);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}

// Colour matching needs tables: the default ones, installed once.
void installDefaultMatching() {
    static const bool installed = [] {
        static ColorMatchTables tables;
        fillDefaultColorMatchTables(tables);
        cmm::initColorMatchTables(tables);
        return true;
    }();
    benchmark::DoNotOptimize(installed);
}

// range(0): display colour mode 0 none, 1 table, 2 colour matching.
void BM_ConvertTileCorrected(benchmark::State& state) {
    ensureDisplayTables();
    installDefaultMatching();
    const RgbTiles& tile = displaySource().colourTiles[5];
    const PixBlk16 src[3] = {tile.r, tile.g, tile.b};
    PixBlk8 out[3];
    for (auto _ : state) {
        convertRgbTiles16To8Corrected(src, out, int32_t(state.range(0)));
        benchmark::DoNotOptimize(out[0].data);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}

void BM_CorrectTile8(benchmark::State& state) {
    ensureDisplayTables();
    installDefaultMatching();
    const RgbTiles& tile = displaySource().colourTiles[5];
    const PixBlk8 base[3] = {PixBlk8(tile.r), PixBlk8(tile.g), PixBlk8(tile.b)};
    PixBlk8 rgb[3];
    for (auto _ : state) {
        state.PauseTiming();
        for (int c = 0; c < 3; ++c) rgb[c] = base[c];
        state.ResumeTiming();
        correctRgbTiles8(rgb, int32_t(state.range(0)));
        benchmark::DoNotOptimize(rgb[0].data);
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}

// Takes the bands and touches them, as a screen would copy them.
class BandSurface : public DCSurface {
  public:
    int64_t bytes = 0;
    int32_t saveState() override { return 1; }
    void restoreState(int32_t) override {}
    void intersectClip(int32_t, int32_t, int32_t, int32_t) override {}
    void setRasterMode(RasterMode) override {}
    void moveTo(IntPoint) override {}
    void lineTo(IntPoint, ColorRef) override {}
    void setPixel(IntPoint, ColorRef) override {}
    void rectangle(const BoundRect&, ColorRef, bool) override {}
    void ellipse(const BoundRect&, ColorRef, bool) override {}
    void polyline(std::span<const IntPoint>, ColorRef) override {}
    void polygon(std::span<const IntPoint>, ColorRef) override {}
    void polyBezier(std::span<const IntPoint>, ColorRef) override {}
    void setDibBits(IntPoint, int32_t, int32_t, int32_t, std::span<const uint8_t> bits) override {
        bytes += int64_t(bits.size()) + bits.back();
    }
    void stretchDibBits(IntPoint, int32_t, int32_t, int32_t, int32_t, int32_t,
                        std::span<const uint8_t> bits) override {
        bytes += int64_t(bits.size());
    }
};

// A view of the document at a zoom: the zoom engine renders each screen tile, the tile is laid
// over the checker by its alpha and converted for display with the ordered dither.
class ScreenCache : public RegionCache {
  public:
    ScreenCache(FBitmap& doc, double zoom, int32_t w, int32_t h)
        : engine_(&doc, zoom, zoom, false, false, true), zoom_(zoom), width_(w), height_(h) {
        dirty_.assign(size_t(columns()) * size_t(rows()), 1);
    }
    void markAllDirty() {
        std::fill(dirty_.begin(), dirty_.end(), 1);
        engine_.invalidateSlots();
    }
    double zoom() override { return zoom_; }
    int32_t columns() const override { return (width_ + 63) / 64; }
    int32_t rows() const override { return (height_ + 63) / 64; }
    TileRange activeRange() const override { return {0, 0, columns() - 1, rows() - 1}; }
    void setActiveRange(const TileRange&) override {}
    int32_t viewWidth() const override { return width_; }
    int32_t viewHeight() const override { return height_; }
    bool isTileDirty(int32_t tx, int32_t ty) const override {
        return dirty_[size_t(ty) * size_t(columns()) + size_t(tx)] != 0;
    }
    void renderTile(int32_t tx, int32_t ty, PixBlk8& red, PixBlk8& green, PixBlk8& blue) override {
        dirty_[size_t(ty) * size_t(columns()) + size_t(tx)] = 0;
        RgbTiles colour;
        PixBlk16 alpha;
        engine_.renderRGB({tx * 64, ty * 64}, colour, alpha);
        const RgbTiles& checker = displayColorTables();
        const PixBlk16 shown[3] = {checker.r, checker.g, checker.b};
        PixBlk16 mixed[3] = {shown[0], shown[1], shown[2]};
        const PixBlk16* rendered[3] = {&colour.r, &colour.g, &colour.b};
        for (int c = 0; c < 3; ++c) mixed[c].maskedMix(*rendered[c], alpha);
        PixBlk8 out[3];
        convertRgbTiles16To8Dithered(mixed, out);
        red = out[0];
        green = out[1];
        blue = out[2];
    }

  private:
    FBFreeBlk engine_;
    double zoom_;
    int32_t width_, height_;
    std::vector<uint8_t> dirty_;
};

// range(0): zoom per mille.
void BM_FullScreenRedraw(benchmark::State& state) {
    std::unique_ptr<FBitmapRoot> doc = displaySource().document();
    ScreenCache cache(*doc, double(state.range(0)) / 1000.0, 1920, 1080);
    BandSurface surface;
    WDC dc(surface);
    for (auto _ : state) {
        state.PauseTiming();
        cache.markAllDirty();
        state.ResumeTiming();
        const int32_t drawn = dc.drawCacheRegion({0, 0}, cache, 1 << 30);
        benchmark::DoNotOptimize(drawn);
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

BENCHMARK(BM_ConvertTilePlain);
BENCHMARK(BM_ConvertTileDithered);
BENCHMARK(BM_ConvertTileCorrected)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_CorrectTile8)->Arg(1)->Arg(2);
BENCHMARK(BM_FullScreenRedraw)->Arg(1000)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
