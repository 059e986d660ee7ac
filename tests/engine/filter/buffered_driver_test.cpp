// The buffered driver on real layers: loads, bands, orientations, write-back and passes, checked
// against the direct per-pixel references of the convolutions and against transformed layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "convolution_reference.h"
#include "convolution_test_buffers.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/buffered/filter_median.h"
#include "engine/filter/convolution/blur_kernel.h"
#include "engine/filter/convolution/filter_effects.h"
#include "engine/filter/convolution/filter_matrix.h"
#include "engine/filter/convolution/filter_matrix2.h"
#include "engine/pinsel/engine_support.h"

using namespace pinseltest;

namespace {

using JQ::Pinsel::ConvolutionTest::KernelCase;
using JQ::Pinsel::ConvolutionTest::TestBuffers;

// A layer of random colour with an opacity plane (random, with transparent specks and a
// transparent patch smaller than a tile) and a selection of random on/off cells.
struct DriverScene {
    int32_t width, height;
    std::vector<std::array<uint16_t, 3>> colour;
    std::vector<uint16_t> opacity, selection;

    DriverScene(int32_t w, int32_t h, uint32_t seed) : width(w), height(h) {
        std::mt19937 rng(seed);
        const auto n = static_cast<size_t>(w * h);
        colour.resize(n);
        opacity.resize(n);
        selection.resize(n);
        std::vector<uint8_t> cells(static_cast<size_t>((w / 7 + 1) * (h / 5 + 1)));
        for (auto& c : cells) c = rng() % 4 != 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = at(x, y);
                for (auto& v : colour[i]) v = static_cast<uint16_t>(rng());
                const uint32_t pick = rng() % 10;
                opacity[i] = pick == 0 ? 0 : (pick < 4 ? static_cast<uint16_t>(rng()) : 0xFFFF);
                if (x >= 20 && x < 41 && y >= 30 && y < 46) opacity[i] = 0;
                selection[i] =
                    cells[static_cast<size_t>((y / 5) * (w / 7 + 1) + x / 7)] ? 0xFFFF : 0;
            }
    }
    size_t at(int32_t x, int32_t y) const { return static_cast<size_t>(y * width + x); }

    // The scene with x and y exchanged.
    DriverScene transposed() const {
        DriverScene t = *this;
        t.width = height;
        t.height = width;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                t.colour[t.at(y, x)] = colour[at(x, y)];
                t.opacity[t.at(y, x)] = opacity[at(x, y)];
                t.selection[t.at(y, x)] = selection[at(x, y)];
            }
        return t;
    }

    // The scene as flat buffers with a margin of zeros, the shape the references work on.
    TestBuffers flat(int32_t margin) const {
        TestBuffers b(width, height, margin, 3, 1);
        std::fill(b.coverage.begin(), b.coverage.end(), 0);
        std::fill(b.sourceOpacity.begin(), b.sourceOpacity.end(), 0);
        for (auto& p : b.source) std::fill(p.begin(), p.end(), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const size_t i = b.index(x, y);
                b.coverage[i] = selection[at(x, y)];
                b.sourceOpacity[i] = opacity[at(x, y)];
                for (size_t c = 0; c < 3; ++c) b.source[c][i] = colour[at(x, y)][c];
            }
        b.result = b.source;
        b.resultOpacity = b.sourceOpacity;
        return b;
    }
};

// The scene as a document, with its selection plane.
struct DriverDoc {
    Doc doc;
    std::unique_ptr<FBitmap16Bit> sel;
    explicit DriverDoc(const DriverScene& s, int32_t bits = 16)
        : doc(s.width, s.height, FColor16(0x1000, 0x2000, 0x3000, 0xFFFF), bits) {
        doc.layer->newOpeque(0xFFFF, 16);
        sel = coverage(s.width, s.height, 0);
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                const auto& c = s.colour[s.at(x, y)];
                doc.layer->setColor({x, y}, PixVec(FColor16(c[0], c[1], c[2], 0xFFFF)), false);
                doc.layer->opequePlane->setPixel({x, y}, s.opacity[s.at(x, y)], false);
                sel->setPixel({x, y}, s.selection[s.at(x, y)], false);
            }
    }
    void run(Filter& f) {
        TestEngine e;
        doc.aim(e);
        FBitmap* masks[] = {sel.get()};
        f.begin(nullptr, e);
        f.run(e, masks, nullptr);
    }
};

// Commit mode 2 under a selection of 0 and 0xFFFF: selected pixels take the reference's
// colour, the rest and every opacity keep the scene's.
std::vector<uint16_t> driverExpected(const DriverScene& s, const TestBuffers& ref,
                                     bool transposed) {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const size_t i = transposed ? ref.index(y, x) : ref.index(x, y);
            for (size_t c = 0; c < 3; ++c)
                out.push_back(s.selection[s.at(x, y)] ? ref.result[c][i] : s.colour[s.at(x, y)][c]);
            out.push_back(s.opacity[s.at(x, y)]);
        }
    return out;
}

struct DriverCase {
    std::string name;
    std::function<std::unique_ptr<FilterBuff>()> make;
    // Applies the reference to flat buffers of the (possibly transposed) scene.
    std::function<void(TestBuffers&)> reference;
    int32_t margin;
};

std::vector<DriverCase> driverCases() {
    std::vector<int16_t> sharpen(9, -1);
    sharpen[4] = 21;
    const KernelCase sharpenCase{"sharpen", 1, 1, 1, 1, sharpen, 1, 0, 2, false};
    const KernelCase asymCase{
        "asymmetric", 2, 0, 1, 2, {1, 2, 0, 3, -4, 5, 6, 0, 7, 8, 9, 10}, 2, 7, 2, false};
    std::vector<DriverCase> cases;
    for (const KernelCase& k : {sharpenCase, asymCase}) {
        cases.push_back({"FilterMatrix " + std::string(k.name),
                         [k] {
                             auto f = std::make_unique<FilterMatrix>();
                             f->setKernel(k.top, k.bottom, k.left, k.right, k.commitMode, k.weights,
                                          k.divisorMode, k.divisor);
                             return std::unique_ptr<FilterBuff>(std::move(f));
                         },
                         [k](TestBuffers& b) { referenceConvolve(k, b); }, 3});
    }
    for (float radius : {2.5f, 4.2f}) {
        const BlurKernel blur = buildBlurKernelWeights(radius);
        cases.push_back(
            {"blur " + std::to_string(radius),
             [radius] {
                 auto f = std::make_unique<FilterOutFocus3>();
                 f->radius = radius;
                 f->blurCommitMode = 2;
                 f->buildBlurKernel();
                 return std::unique_ptr<FilterBuff>(std::move(f));
             },
             [blur](TestBuffers& b) { referenceMatrix2(b, blur.halfExtent, blur.weights, false); },
             blur.halfExtent});
    }
    return cases;
}

TEST(BufferedDriver, ConvolutionsEqualDirectReferenceOnRandomLayers) {
    // 150 x 100: partial tiles at the right and bottom, two tile rows to scroll through.
    const DriverScene scene(150, 100, 11);
    const DriverScene turned = scene.transposed();
    for (const DriverCase& c : driverCases()) {
        for (int32_t orientation : {0, 3}) {
            DriverDoc doc(scene);
            auto f = c.make();
            f->orientation = orientation;
            doc.run(*f);
            // Orientation 3: the kernel's rows are the image's columns.
            TestBuffers ref = (orientation == 3 ? turned : scene).flat(c.margin);
            c.reference(ref);
            EXPECT_EQ(samples(*doc.doc.layer), driverExpected(scene, ref, orientation == 3))
                << c.name << " orientation " << orientation;
        }
    }
}

// One of the four tile transforms of the orientations, on a 64 x 64 scene.
DriverScene driverTurn(const DriverScene& s, int32_t orientation) {
    DriverScene t = s;
    for (int32_t v = 0; v < 64; ++v)
        for (int32_t u = 0; u < 64; ++u) {
            const int32_t x = orientation == 1 ? 63 - v : (orientation == 3 ? v : u);
            const int32_t y =
                orientation == 1 ? u : (orientation == 2 ? 63 - v : (orientation == 3 ? u : v));
            t.colour[t.at(u, v)] = s.colour[s.at(x, y)];
            t.opacity[t.at(u, v)] = s.opacity[s.at(x, y)];
            t.selection[t.at(u, v)] = s.selection[s.at(x, y)];
        }
    return t;
}

TEST(BufferedDriver, EightBitLayerBlursAsItsSixteenBitForm) {
    // An 8-bit layer's planes are read as their own tiles, widened into the buffers: the blur
    // must see the samples a 16-bit layer of the same colours gives, so the 8-bit layer ends as
    // the 16-bit result stored at 8 bits. Edge tiles, a selection and transparent pixels.
    DriverScene scene(150, 170, 12);
    for (auto& c : scene.colour)
        for (auto& v : c) v = static_cast<uint16_t>((v >> 8) * 257);
    const auto blur = [] {
        auto f = std::make_unique<FilterOutFocus3>();
        f->radius = 10.0f;
        f->buildBlurKernel();
        f->grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
        f->grid2.stepXMinus1 = f->grid2.stepYMinus1 = 1;
        return f;
    };
    DriverDoc sixteen(scene), eight(scene, 8);
    const auto a = blur(), b = blur();
    sixteen.run(*a);
    eight.run(*b);
    // The 16-bit result as an 8-bit layer stores it.
    Doc want(scene.width, scene.height, FColor16(0, 0, 0, 0xFFFF), 8);
    want.layer->newOpeque(0xFFFF, 16);
    for (int32_t y = 0; y < scene.height; ++y)
        for (int32_t x = 0; x < scene.width; ++x) {
            PixVec v;
            sixteen.doc.layer->getColor({x, y}, v);
            want.layer->setColor({x, y}, v, false);
            want.layer->opequePlane->setPixel(
                {x, y}, sixteen.doc.layer->opequePlane->getPixel({x, y}), false);
        }
    EXPECT_EQ(samples(*eight.doc.layer), samples(*want.layer));
    EXPECT_NE(samples(*eight.doc.layer), samples(*DriverDoc(scene, 8).doc.layer));
}

TEST(BufferedDriver, OpaqueEightBitLayerBlursAsItsSixteenBitForm) {
    // No opacity plane: tiles wholly selected are replaced by their result without their old
    // colour being read; with a selection of random cells the others mix with the old colour.
    // Random colour at 8 bits, edge tiles on both axes.
    constexpr int32_t w = 200, h = 141;
    for (const bool selected : {false, true}) {
        Doc sixteen(w, h), eight(w, h, FColor16(0, 0, 0, 0xFFFF), 8);
        auto sel = coverage(w, h, 0xFFFF);
        std::mt19937 rng(31);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const auto v = [&] { return static_cast<uint16_t>((rng() & 0xFF) * 257); };
                const PixVec c(FColor16(v(), v(), v(), 0xFFFF));
                sixteen.layer->setColor({x, y}, c, false);
                eight.layer->setColor({x, y}, c, false);
                if ((x / 9 + y / 13) % 4 == 0 && x < 128) sel->setPixel({x, y}, 0, false);
            }
        const std::vector<uint16_t> before = samples(*eight.layer);
        for (Doc* d : {&sixteen, &eight}) {
            FilterOutFocus3 f;
            f.radius = 10.0f;
            f.buildBlurKernel();
            f.grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
            f.grid2.stepXMinus1 = f.grid2.stepYMinus1 = 1;
            TestEngine e;
            d->aim(e);
            FBitmap* masks[] = {sel.get()};
            f.begin(nullptr, e);
            f.run(e, selected ? std::span<FBitmap* const>(masks) : std::span<FBitmap* const>(),
                  nullptr);
        }
        Doc want(w, h, FColor16(0, 0, 0, 0xFFFF), 8);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                PixVec v;
                sixteen.layer->getColor({x, y}, v);
                want.layer->setColor({x, y}, v, false);
            }
        EXPECT_EQ(samples(*eight.layer), samples(*want.layer)) << selected;
        EXPECT_NE(samples(*eight.layer), before) << selected;
    }
}

TEST(BufferedDriver, AnEntirelyTransparentTileKeepsItsHiddenColour) {
    // 128 x 64: the right tile wholly transparent over random colour, half of it selected. The
    // filters that merge colour and opacity (commit modes 1 and 5) and noise removal leave that
    // tile as it was, inside and outside the selection; the opaque tile is filtered.
    DriverScene scene(128, 64, 5);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 128; ++x) {
            const size_t i = scene.at(x, y);
            if (x >= 64) scene.opacity[i] = 0;
            scene.selection[i] = x < 96 ? 0xFFFF : 0;
        }
    std::vector<int16_t> sharpen(9, -1);
    sharpen[4] = 21;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<FilterBuff>()> make;
    };
    auto matrix = [&sharpen](int32_t commitMode) {
        return [&sharpen, commitMode] {
            auto f = std::make_unique<FilterMatrix>();
            f->setKernel(1, 1, 1, 1, commitMode, sharpen, 1, 0);
            return std::unique_ptr<FilterBuff>(std::move(f));
        };
    };
    const Case cases[] = {
        {"FilterMatrix, colour and opacity merged", matrix(1)},
        {"FilterMatrix, coverage accumulated", matrix(5)},
        {"noise removal", [] { return std::unique_ptr<FilterBuff>(new FilterMedian); }},
    };
    for (const Case& c : cases) {
        DriverDoc doc(scene);
        const std::vector<uint16_t> before = samples(*doc.doc.layer);
        auto f = c.make();
        doc.run(*f);
        const std::vector<uint16_t> after = samples(*doc.doc.layer);
        size_t changedOpaque = 0, changedHidden = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 128; ++x)
                for (size_t k = 0; k < 4; ++k) {
                    const size_t i = scene.at(x, y) * 4 + k;
                    (x < 64 ? changedOpaque : changedHidden) += after[i] != before[i];
                }
        EXPECT_EQ(changedHidden, 0u) << c.name;
        EXPECT_GT(changedOpaque, 0u) << c.name;
    }
}

TEST(BufferedDriver, OrientationEqualsTurnFilterTurnBack) {
    // In one tile every orientation is a plain transform of the image: filtering in it equals
    // filtering the transformed layer as stored and transforming the result back.
    const DriverScene scene(64, 64, 5);
    const auto cases = driverCases();
    const DriverCase& asym = cases[1];
    for (int32_t orientation : {1, 2, 3}) {
        DriverDoc direct(scene);
        auto f = asym.make();
        f->orientation = orientation;
        direct.run(*f);

        const DriverScene turned = driverTurn(scene, orientation);
        DriverDoc viaTurn(turned);
        auto g = asym.make();
        viaTurn.run(*g);
        std::vector<uint16_t> want(64 * 64 * 4);
        const std::vector<uint16_t> got = samples(*viaTurn.doc.layer);
        for (int32_t v = 0; v < 64; ++v)
            for (int32_t u = 0; u < 64; ++u) {
                const int32_t x = orientation == 1 ? 63 - v : (orientation == 3 ? v : u);
                const int32_t y = orientation == 1 ? u : (orientation == 2 ? 63 - v : u);
                for (size_t k = 0; k < 4; ++k)
                    want[static_cast<size_t>(y * 64 + x) * 4 + k] =
                        got[static_cast<size_t>(v * 64 + u) * 4 + k];
            }
        EXPECT_EQ(samples(*direct.doc.layer), want) << "orientation " << orientation;
    }
}

TEST(BufferedDriver, UniformTilesStayUniform) {
    // Tiles farther than the radius from the layer's edge see only full windows: the fixed
    // finish gives every pixel (v x D x (2^32 / D)) >> 32, and the tile is written uniform.
    const uint16_t fill[] = {0x1234, 0x8000, 0xFEDC};
    Doc doc(256, 192, FColor16(fill[0], fill[1], fill[2], 0xFFFF));
    doc.layer->newOpeque(0xFFFF, 16);
    TestEngine e;
    doc.aim(e);
    FilterOutFocus3 blur;
    blur.radius = 3.0f;
    blur.buildBlurKernel();
    int64_t d = 0;
    for (int16_t w : buildBlurKernelWeights(3.0f).weights) d += w;
    blur.begin(nullptr, e);
    blur.run(e, {}, nullptr);
    for (int32_t tx : {1, 2}) {
        TileList tiles;
        doc.layer->getTiles(tiles, {tx * 64, 64});
        ASSERT_EQ(tiles.size(), 3);
        for (int32_t c = 0; c < 3; ++c) {
            const int64_t want = (fill[c] * d * int64_t{(int64_t{1} << 32) / d}) >> 32;
            EXPECT_FALSE(tiles[c].hasBlock()) << "tile " << tx << " channel " << c;
            EXPECT_EQ(tiles[c].value, want) << "tile " << tx << " channel " << c;
        }
    }
}

TEST(BufferedDriver, CoarseGridBlurKeepsAUniformLayerUniform) {
    // Radius 25 with the Gaussian blur's grid (steps of 3, interpolated between): on a uniform
    // opaque layer every computed pixel and every pixel between keeps the colour within the
    // reciprocal division's last step.
    Doc doc(200, 150, FColor16(0x4000, 0x8000, 0xC000, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    FilterOutFocus3 blur;
    blur.radius = 25.0f;
    blur.buildBlurKernel();
    blur.grid2.spreadingMode = static_cast<int32_t>(SpreadingMode::gridOnly);
    blur.grid2.stepXMinus1 = blur.grid2.stepYMinus1 = 2;
    blur.begin(nullptr, e);
    blur.run(e, {}, nullptr);
    for (int32_t y = 0; y < 150; y += 7)
        for (int32_t x = 0; x < 200; x += 5) {
            PixVec v;
            doc.layer->getColor({x, y}, v);
            ASSERT_NEAR(v.get(1), 0x8000, 1) << x << "," << y;
        }
}

// A test engine that logs the progress protocol.
struct DriverProgressEngine : TestEngine {
    std::vector<std::string> calls;
    void begin(int32_t total, const char*) override {
        calls.push_back("begin " + std::to_string(total));
    }
    void step(int32_t count) override { calls.push_back("step " + std::to_string(count)); }
    int32_t end() override {
        calls.push_back("end");
        return 1;
    }
};

// Notes the rows it is called for and adds 1 to every covered result sample.
class DriverCountingFilter : public FilterBuff {
  public:
    int32_t rowStep = 1, passes = 1;
    std::vector<int32_t> rows;
    int32_t passCount() override { return passes; }
    void margins(FilterMargins& m) override {
        m.rowStep = rowStep;
        m.commitMode = 2;
    }
    bool processRows(Engine&, const BoundRect&, const FilterRows& r) override {
        rows.push_back(r.y);
        // Only the rows of the band's current tile row are held.
        const int32_t held = std::min(rowStep, 64 - r.y % 64);
        for (int32_t k = 0; k < held; ++k)
            for (int32_t i = 0; i < r.width; ++i)
                for (uint16_t* plane : r.result)
                    plane[k * r.stride + i] = static_cast<uint16_t>(plane[k * r.stride + i] + 1);
        return true;
    }
};

TEST(BufferedDriver, RowStepSetsCallsAndProgress) {
    Doc doc(64, 128, FColor16(100, 200, 300, 0xFFFF));
    DriverProgressEngine e;
    doc.aim(e);
    DriverCountingFilter f;
    f.rowStep = 16;
    f.progressShown = 1;
    f.run(e, {}, nullptr);
    EXPECT_EQ(f.rows, (std::vector<int32_t>{0, 16, 32, 48, 64, 80, 96, 112}));
    // Pass count, rows of the work area, then one step of 4 calls x 16 rows per tile row.
    EXPECT_EQ(e.calls, (std::vector<std::string>{"begin 1", "begin 128", "step 64", "step 64",
                                                 "end", "end"}));
    PixVec v;
    doc.layer->getColor({10, 127}, v);
    EXPECT_EQ(v.get(2), 301);
}

TEST(BufferedDriver, RowStepBeyondTheWindowReloadsIt) {
    // Steps of 100 rows jump over whole tile rows: each call sees a freshly loaded window, of
    // which the kernel changes the rest of the call's tile row.
    Doc doc(64, 250, FColor16(100, 200, 300, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    DriverCountingFilter f;
    f.rowStep = 100;
    f.run(e, {}, nullptr);
    EXPECT_EQ(f.rows, (std::vector<int32_t>{0, 100, 200}));
    PixVec v;
    for (auto [y, want] : {std::pair{63, 101}, {64, 100}, {127, 101}, {150, 100}, {249, 101}}) {
        doc.layer->getColor({5, y}, v);
        EXPECT_EQ(v.get(0), want) << y;
    }
}

// Results start from one fill value: the first plane takes it, the planes beyond start as
// their sources, and the kernel leaves them all.
class DriverFilling : public FilterBuff {
  public:
    DriverFilling() { commitMode = 2; }
    void margins(FilterMargins& m) override { m.commitMode = 2; }
    bool fillValues(FBitmap*, FBitmap*, PixVec& out, uint16_t& fillOpacity) override {
        out = PixVec(uint16_t{777});
        fillOpacity = 0xFFFF;
        return true;
    }
};

TEST(BufferedDriver, PlanesBeyondTheFillValuesStartAsTheirSources) {
    Doc doc(70, 70, FColor16(100, 200, 300, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    DriverFilling f;
    f.run(e, {}, nullptr);
    PixVec v;
    doc.layer->getColor({69, 69}, v);
    EXPECT_EQ((std::array{v.get(0), v.get(1), v.get(2)}), (std::array<uint16_t, 3>{777, 200, 300}));
}

TEST(BufferedDriver, SecondPassReadsTheFirstPassesResult) {
    Doc doc(100, 70, FColor16(100, 200, 300, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    DriverCountingFilter f;
    f.passes = 2;
    f.run(e, {}, nullptr);
    PixVec v;
    doc.layer->getColor({99, 69}, v);
    EXPECT_EQ(v.get(0), 102);
}

TEST(BufferedDriver, EmptyWorkAreaChangesNothingAndShowsNoProgress) {
    Doc doc(100, 70, FColor16(100, 200, 300, 0xFFFF));
    auto none = coverage(100, 70, 0);
    DriverProgressEngine e;
    doc.aim(e);
    const std::vector<uint16_t> before = samples(*doc.layer);
    DriverCountingFilter f;
    f.progressShown = 1;
    FBitmap* masks[] = {none.get()};
    f.run(e, masks, nullptr);
    BoundRect away;
    away.set(500, 500, 600, 600, false);
    f.run(e, {}, &away);
    EXPECT_TRUE(f.rows.empty());
    EXPECT_TRUE(e.calls.empty());
    EXPECT_EQ(samples(*doc.layer), before);
}

TEST(BufferedDriver, AreaLimitsTheWorkToItsTiles) {
    Doc doc(200, 64, FColor16(100, 200, 300, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    DriverCountingFilter f;
    BoundRect area;
    area.set(70, 10, 80, 20, false);
    f.run(e, {}, &area);
    PixVec v;
    doc.layer->getColor({64, 63}, v);
    EXPECT_EQ(v.get(0), 101);
    doc.layer->getColor({63, 0}, v);
    EXPECT_EQ(v.get(0), 100);
    doc.layer->getColor({128, 0}, v);
    EXPECT_EQ(v.get(0), 100);
}

TEST(BufferedDriver, BuffersBeyondReachRaiseOutOfMemoryBeforeWriting) {
    struct Huge : FilterBuff {
        void margins(FilterMargins& m) override { m.top = m.bottom = m.left = m.right = 1 << 30; }
    };
    Doc doc(100, 70, FColor16(100, 200, 300, 0xFFFF));
    TestEngine e;
    doc.aim(e);
    Huge f;
    f.target = doc.layer;
    int32_t code = 0;
    try {
        f.apply(e, {}, nullptr);
    } catch (JQ::Err err) {
        code = err;
    }
    EXPECT_EQ(code, JQ::errMemory);
}

// Whole-image mode: the kernel inverts one tile's samples and marks only tile (1, 0).
class DriverWhole : public FilterWhole {
  public:
    bool mark = true;
    bool processWhole(Engine&, const BoundRect& work, const FilterRows& r) override {
        for (int32_t y = 0; y <= work.bottom - work.top; ++y)
            for (int32_t i = 0; i < r.width; ++i)
                for (uint16_t* plane : r.result)
                    plane[y * r.stride + i] = static_cast<uint16_t>(~plane[y * r.stride + i]);
        if (mark) markChangedTile(1, 0);
        return true;
    }
};

TEST(BufferedDriver, WholeImageWritesOnlyMarkedTiles) {
    for (bool mark : {true, false}) {
        Doc doc(200, 100, FColor16(100, 200, 300, 0xFFFF));
        TestEngine e;
        doc.aim(e);
        DriverWhole f;
        f.mark = mark;
        f.run(e, {}, nullptr);
        PixVec v;
        doc.layer->getColor({70, 5}, v);
        EXPECT_EQ(v.get(0), mark ? 65535 - 100 : 100);
        doc.layer->getColor({5, 5}, v);
        EXPECT_EQ(v.get(0), 100);
        doc.layer->getColor({70, 70}, v);
        EXPECT_EQ(v.get(0), 100);
    }
}

TEST(BufferedDriver, GreyLayerReachesAnRgbOnlyKernelInItsRgbForm) {
    // Soft focus takes RGB only: a dark grey pixel among light ones brightens to the average.
    auto grey = coverage(20, 20, 0x8000);
    grey->setPixel({10, 10}, 0x1000, false);
    ASSERT_EQ(grey->getChannelColors().size(), 1);
    TestEngine e;
    e.target = grey.get();
    FilterSoftWithData f;
    f.radius = 1;
    f.run(e, {}, nullptr);
    EXPECT_EQ(grey->getPixel({10, 10}), (8 * 0x8000 + 0x1000) / 9);
    EXPECT_EQ(grey->getPixel({3, 3}), 0x8000);
}

}  // namespace
