// The effect engines whose work is laid over the whole layer: under a selection, the pixels
// inside it come out as in a run over the whole layer, whatever the selection's rectangle. An
// engine that keeps the selection's rectangle still lays its cells from the selection's corner.
// And every engine's answers to the two region questions.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "filters/blurs/blur_commands.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/light/light_commands.h"
#include "filters/records/filter_point_commands.h"
#include "filters/relief/relief_commands.h"
#include "filters/solid/scene/filter_3d_geometry.h"
#include "filters/solid/scene/filter_lighting.h"
#include "filters/solid/solid_commands.h"
#include "filters/strokes/stroke_commands.h"
#include "filters/surface/curve_engines.h"
#include "filters/surface/surface_commands.h"

namespace {

using namespace pinseltest;

constexpr int32_t kWidth = 110, kHeight = 96;

struct Rect {
    int32_t left, top, right, bottom;  // edges included
    bool contains(int32_t x, int32_t y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

// The selection of the runs; every corner of the layer lies at least 7 pixels from it.
constexpr Rect kSelection{7, 7, 80, 80};
// The four corner pixels, which stretch a selection's rectangle over the whole layer.
constexpr std::array<Rect, 4> kCorners{Rect{0, 0, 0, 0}, Rect{kWidth - 1, 0, kWidth - 1, 0},
                                       Rect{0, kHeight - 1, 0, kHeight - 1},
                                       Rect{kWidth - 1, kHeight - 1, kWidth - 1, kHeight - 1}};

// An opaque picture of random colours with a few bright and dark patches, so the engines that
// look for brightness steps find some.
struct Picture {
    std::vector<std::array<uint16_t, 3>> colour;
    Picture() : colour(static_cast<size_t>(kWidth * kHeight)) {
        std::mt19937 rng(35);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                auto& c = colour[static_cast<size_t>(y * kWidth + x)];
                for (auto& v : c) v = static_cast<uint16_t>(rng());
                if ((x / 12 + y / 10) % 5 == 0) c = {0xFFFF, 0xFFF0, 0xFF00};
                if ((x / 9 + y / 13) % 7 == 0) c = {0x0200, 0x0100, 0x0080};
            }
    }

    // The layer after the filter ran through a selection of the rectangles (none: no
    // selection), R, G, B and opacity per pixel. The engines' random numbers and clock start
    // the same in every run.
    std::vector<uint16_t> run(JQ::Pinsel::Filter& f, const std::vector<Rect>& selected) const {
        Doc doc(kWidth, kHeight);
        doc.layer->newOpeque(0xFFFF, 16);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const auto& c = colour[static_cast<size_t>(y * kWidth + x)];
                doc.layer->setColor({x, y}, PixVec(FColor16(c[0], c[1], c[2], 0xFFFF)), false);
            }
        auto sel = coverage(kWidth, kHeight, 0);
        for (const Rect& r : selected)
            for (int32_t y = r.top; y <= r.bottom; ++y)
                for (int32_t x = r.left; x <= r.right; ++x) sel->setPixel({x, y}, 0xFFFF, false);
        FBitmap* masks[] = {sel.get()};
        std::span<FBitmap* const> list = selected.empty() ? std::span<FBitmap* const>{} : masks;
        TestEngine e;
        doc.aim(e);
        const FixedFilterSeedSource clock(1700000000);
        setFilterSeedSource(&clock);
        seedRuntimeRandom(1);
        f.begin(nullptr, e);
        f.run(e, list, nullptr);
        setFilterSeedSource(nullptr);
        return samples(*doc.layer);
    }

    std::array<uint16_t, 4> pixel(int32_t x, int32_t y) const {
        const auto& c = colour[static_cast<size_t>(y * kWidth + x)];
        return {c[0], c[1], c[2], 0xFFFF};
    }
};

std::array<uint16_t, 4> pixelOf(const std::vector<uint16_t>& layer, int32_t x, int32_t y) {
    const auto at = static_cast<size_t>(y * kWidth + x) * 4;
    return {layer[at], layer[at + 1], layer[at + 2], layer[at + 3]};
}

// The pixels of the rectangle where two layers differ.
int32_t differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, const Rect& r) {
    int32_t count = 0;
    for (int32_t y = r.top; y <= r.bottom; ++y)
        for (int32_t x = r.left; x <= r.right; ++x)
            if (pixelOf(a, x, y) != pixelOf(b, x, y)) ++count;
    return count;
}

template <class Command>
std::function<std::unique_ptr<JQ::Pinsel::Filter>()> fromRecord(
    std::function<void(typename Command::Record&)> edit = {}) {
    return [edit] {
        typename Command::Record record = Command::defaultRecord();
        if (edit) edit(record);
        return std::unique_ptr<JQ::Pinsel::Filter>(Command::apply(record));
    };
}

struct WholeLayerCase {
    const char* name;
    std::function<std::unique_ptr<JQ::Pinsel::Filter>()> make;
    // The kernel looks at the selection itself (which echoes or samples count, which pixels a
    // cell averages, what moves along): compared with the run whose selection has the layer's
    // corners added, which stretches its rectangle over the layer; else with the run without
    // selection.
    bool readsSelection;
};

std::vector<WholeLayerCase> wholeLayerCases() {
    return {
        {"mirage", fromRecord<CFilterMirrage>([](auto& r) { r.fields[2] = 5; }), true},
        {"motion blur", fromRecord<CFilterMotionBlur>([](auto& r) { r.fields[2] = 30; }), false},
        {"zoom", fromRecord<CFilterDash>(), false},
        {"lens flare", fromRecord<CFilterLensFlare>(), false},
        {"cross light", fromRecord<CFilterCrossLight>([](auto& r) {
             r.fields[1] = 8;    // size
             r.fields[2] = 9;    // pattern
             r.fields[3] = 60;   // brightness
             r.fields[4] = 4;    // rays
             r.fields[5] = 4;    // colour mode
             r.fields[6] = 30;   // threshold, lower end
             r.fields[7] = 100;  // threshold, upper end
         }),
         false},
        {"diffusion", fromRecord<CFilterDiffusion>([](auto& r) { r.fields[1] = 3; }), true},
        {"wind", fromRecord<CFilterWind>(), false},
        {"line drawing", fromRecord<CFilterByLine>([](auto& r) { r.fields[1] = 20; }), false},
        {"thorn", fromRecord<CFilterThorn>([](auto& r) { r.fields[3] = 0; }), true},
        {"tile", fromRecord<CFilterTile>([](auto& r) {
             r.fields[1] = 0;   // squares
             r.fields[3] = 40;  // move
             r.fields[4] = 3;   // colour 1 behind
         }),
         false},
        {"circle", fromRecord<CFilterCircle>([](auto& r) {
             r.fields[1] = 4;  // small cells: the corners' discs stay clear of the selection
             r.fields[2] = 1;
         }),
         true},
        {"scroll", fromRecord<CFilterScroll>([](auto& r) {
             r.fields[1] = 10;
             r.fields[2] = 5;
             r.fields[3] = kScrollWrap;
         }),
         true},
    };
}

TEST(WholeLayerEngines, InsideASelectionThePixelsAreTheWholeLayerRunsPixels) {
    const Picture picture;
    for (const WholeLayerCase& c : wholeLayerCases()) {
        SCOPED_TRACE(c.name);
        std::vector<Rect> stretched{kSelection};
        stretched.insert(stretched.end(), kCorners.begin(), kCorners.end());
        auto reference = c.make();
        ASSERT_NE(reference, nullptr);
        const std::vector<uint16_t> whole =
            picture.run(*reference, c.readsSelection ? stretched : std::vector<Rect>{});
        auto engine = c.make();
        const std::vector<uint16_t> selected = picture.run(*engine, {kSelection});

        int32_t changed = 0;
        for (int32_t y = kSelection.top; y <= kSelection.bottom; ++y)
            for (int32_t x = kSelection.left; x <= kSelection.right; ++x)
                if (pixelOf(whole, x, y) != picture.pixel(x, y)) ++changed;
        ASSERT_GT(changed, 0) << "the engine changes nothing here: the case shows nothing";
        EXPECT_EQ(differing(selected, whole, kSelection), 0)
            << "of "
            << (kSelection.right - kSelection.left + 1) * (kSelection.bottom - kSelection.top + 1)
            << " selected pixels";
        // Outside the selection the layer keeps its pixels.
        int32_t outside = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (!kSelection.contains(x, y) && pixelOf(selected, x, y) != picture.pixel(x, y))
                    ++outside;
        EXPECT_EQ(outside, 0);
    }
}

TEST(WholeLayerEngines, AnEngineThatKeepsTheSelectionsRectangleTurnsCellsFromItsCorner) {
    const Picture picture;
    FilterTwistWithData twist;
    twist.direction = kTwist180;
    twist.cellSize = 8;
    const std::vector<uint16_t> selected = picture.run(twist, {kSelection});
    // Whole cells from the selection's corner: (u, v) of a cell takes (7 - u, 7 - v).
    int32_t wrong = 0;
    for (int32_t y = kSelection.top; y + 7 <= kSelection.bottom; y += 8)
        for (int32_t x = kSelection.left; x + 7 <= kSelection.right; x += 8)
            for (int32_t v = 0; v < 8; ++v)
                for (int32_t u = 0; u < 8; ++u)
                    if (pixelOf(selected, x + u, y + v) != picture.pixel(x + 7 - u, y + 7 - v))
                        ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST(WholeLayerEngines, EachEngineAnswersWhereItsWorkLiesAndItsKind) {
    struct Answers {
        const char* name;
        std::unique_ptr<JQ::Pinsel::Filter> engine;
        bool clip;
        int32_t kind;
    };
    Answers rows[] = {
        {"mirage", CFilterMirrage::apply(CFilterMirrage::defaultRecord()), false, 4},
        {"motion blur", CFilterMotionBlur::apply(CFilterMotionBlur::defaultRecord()), false, -1},
        {"zoom", CFilterDash::apply(CFilterDash::defaultRecord()), false, -1},
        {"lens flare", CFilterLensFlare::apply(CFilterLensFlare::defaultRecord()), false, 4},
        {"cross light", CFilterCrossLight::apply(CFilterCrossLight::defaultRecord()), false, 4},
        {"solarisation", CFilterSolarization::apply(CFilterSolarization::defaultRecord()), true, 4},
        {"emboss", CFilterEmboss::apply(CFilterEmboss::defaultRecord()), true, -1},
        {"diffusion", CFilterDiffusion::apply(CFilterDiffusion::defaultRecord()), false, -1},
        {"wind", CFilterWind::apply(CFilterWind::defaultRecord()), false, 4},
        {"oil painting", CFilterOilpicture::apply(CFilterOilpicture::defaultRecord()), true, 4},
        {"scratch", CFilterScratch::apply(CFilterScratch::defaultRecord()), true, 4},
        {"line drawing", CFilterByLine::apply(CFilterByLine::defaultRecord()), false, 4},
        {"wrinkles", CFilterWrinkles::apply(CFilterWrinkles::defaultRecord()), true, -1},
        {"light and shadow", CFilterLightAndShadow::apply(CFilterLightAndShadow::defaultRecord()),
         true, 4},
        {"thorn", CFilterThorn::apply(CFilterThorn::defaultRecord()), false, 4},
        {"spherize", std::make_unique<FilterSpherizeWithData>(), true, -1},
        {"pipe", std::make_unique<FilterPipeWithData>(), true, -1},
        {"raster", std::make_unique<FilterRasterWithData>(), true, 4},
        {"mosaic", CFilterMozaic::apply(CFilterMozaic::defaultRecord()), true, -1},
        {"tile", CFilterTile::apply(CFilterTile::defaultRecord()), false, 4},
        {"twist", CFilterTwist::apply(CFilterTwist::defaultRecord()), true, -1},
        {"circle", CFilterCircle::apply(CFilterCircle::defaultRecord()), false, -1},
        {"beads", CFilterBead::apply(CFilterBead::defaultRecord()), true, -1},
        {"scroll", CFilterScroll::apply(CFilterScroll::defaultRecord()), false, 4},
        {"lighting", std::make_unique<FilterLightingWithData>(), true, 4},
        {"3D geometry", std::make_unique<Filter3DGeometryWithData>(), true, 4},
    };
    for (Answers& r : rows) {
        ASSERT_NE(r.engine, nullptr) << r.name;
        EXPECT_EQ(r.engine->clipToSelection(), r.clip) << r.name;
        EXPECT_EQ(r.engine->moduleKind(), r.kind) << r.name;
    }
}

}  // namespace
