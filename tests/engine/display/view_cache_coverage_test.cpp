// A view tile over a picture of even coverage: whatever makes the coverage partial (the
// layer's pixels, its opacity, its mask) and whatever the zoom, the depth or the channels shown,
// the screen is the picture laid over the checker by that coverage, tile by tile the same as
// where the coverage varies.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/display_settings.h"
#include "tests/engine/display/view_cache_fixture.h"

namespace JQ {
namespace {

using testing::screenPixel;

constexpr int32_t kSide = 300;

// What makes the picture's coverage: the opacity plane's samples, the layer opacity, the mask.
struct Picture {
    int32_t bits;
    uint16_t alpha;
    uint16_t layerOpacity;
    uint16_t maskValue;  // 0xFFFF: no mask
    std::array<uint16_t, 3> colour;
};

// A root over layers of the pictures, bottom first, every pixel of a layer the same.
struct PictureDocument {
    explicit PictureDocument(std::initializer_list<Picture> layers) : root(kSide, kSide) {
        installTreeServices();
        root.initDefaults();
        auto* data = new FBitmapGroup(kSide, kSide, 0);
        root.appendChild(data, false);
        for (const Picture& p : layers) data->appendChild(layerOf(p), false);
    }
    static FBitmap* layerOf(const Picture& p) {
        auto* layer = new FBitmapRGB(kSide, kSide, 0, p.bits, true);
        auto* opacity = FBitmap::createPlane(kSide, kSide, 0, p.bits, nullptr);
        FBitmap* mask = p.maskValue == 0xFFFF
                            ? nullptr
                            : FBitmap::createPlane(kSide, kSide, 0, p.bits, nullptr);
        std::array<std::vector<uint16_t>, 5> rows;
        const uint16_t values[5] = {p.colour[0], p.colour[1], p.colour[2], p.alpha, p.maskValue};
        for (int c = 0; c < 5; ++c) rows[size_t(c)].assign(kSide, values[c]);
        for (int32_t y = 0; y < kSide; ++y) {
            uint16_t* colour[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
            layer->putRow({0, y}, kSide, colour, false);
            uint16_t* cover[1] = {rows[3].data()};
            opacity->putRow({0, y}, kSide, cover, false);
            uint16_t* shown[1] = {rows[4].data()};
            if (mask) mask->putRow({0, y}, kSide, shown, false);
        }
        layer->setOpeque(opacity, false);
        if (mask) layer->setMask(mask, false);
        layer->setOpacity(p.layerOpacity);
        return layer;
    }
    FBitmapRoot root;
};

// The screen by the rules alone: samples at 8 bits are the high byte of the 16-bit ones; the
// coverage is the product of its parts; a sample moves from the checker toward the picture by
// the coverage's high byte m with the weight m * 257 (plus one from 128 up) on the 16-bit scale.
uint8_t laidOver(uint8_t under, uint8_t picture, uint8_t m) {
    const int64_t d = under * 257, s = picture * 257;
    const int64_t w = m * 257 + (m >= 128 ? 1 : 0);
    return uint8_t((d + ((w * (s - d)) >> 16)) >> 8);
}

uint16_t product(uint16_t a, uint16_t b) {
    return uint16_t((uint32_t(a) * b + 0x7FFF) / 0xFFFF);
}

std::array<uint8_t, 3> checkerAt(const CacheView& view, int32_t x, int32_t y) {
    return screenPixel(view.background, x % 64, y % 64);
}

class ViewCacheCoverage : public ::testing::Test {
  protected:
    void SetUp() override {
        savedMode = displayColorMode();
        setDisplayColorMode(displayModeNone);
    }
    void TearDown() override { setDisplayColorMode(savedMode); }
    int32_t savedMode = 0;
};

// Every zoom, both ways of reducing and a few sets of channels shown: each screen pixel of
// whole tiles inside the picture is the colour laid over the checker by the coverage (8-bit
// high bytes), within tolerance.
void expectLaidOver(FBitmapRoot& root, std::array<double, 3> colour16, double cover16,
                    int tolerance) {
    struct Shown {
        bool red, green, blue;
    };
    const Shown channelSets[] = {{true, true, true}, {false, true, true}, {true, true, false}};
    const double zooms[] = {0.5, 1, 2, 0.25, 0.7, 3};
    const auto high = [](double v16) { return uint8_t(int(v16 + 0.5) >> 8); };
    for (const double zoom : zooms)
        for (const bool direct : {true, false})
            for (const Shown& shown : channelSets) {
                std::ostringstream what;
                what << "zoom " << zoom << (direct ? " direct" : " sampled") << ", shown "
                     << shown.red << shown.green << shown.blue;
                SCOPED_TRACE(what.str());
                CacheView view(&root);
                view.directReduction = direct;
                view.setZoom(zoom);
                view.showRed = shown.red;
                view.showGreen = shown.green;
                view.showBlue = shown.blue;
                const bool on[3] = {shown.red, shown.green, shown.blue};
                // Whole screen tiles inside the picture, away from its last pixels.
                const int32_t inside = int32_t(kSide * zoom) - 4;
                for (int32_t ty = 0; (ty + 1) * 64 <= inside && ty < 3; ++ty)
                    for (int32_t tx = 0; (tx + 1) * 64 <= inside && tx < 3; ++tx) {
                        RgbTiles8 out;
                        view.renderTile({tx, ty}, out);
                        for (int32_t y = 0; y < 64; y += 7)
                            for (int32_t x = 0; x < 64; x += 5) {
                                const auto under = checkerAt(view, x, y);
                                const auto got = screenPixel(out, x, y);
                                for (int c = 0; c < 3; ++c) {
                                    const uint8_t want = laidOver(
                                        under[size_t(c)], on[c] ? high(colour16[size_t(c)]) : 0,
                                        high(cover16));
                                    ASSERT_NEAR(got[size_t(c)], want, tolerance)
                                        << "tile " << tx << "," << ty << " pixel " << x << "," << y
                                        << " channel " << c;
                                }
                            }
                    }
            }
}

TEST_F(ViewCacheCoverage, EvenCoverageLaysThePictureOverTheChecker) {
    const std::array<uint16_t, 3> colour{0xC0C0, 0x4040, 0x2020};
    const Picture pictures[] = {
        {16, 0x8080, 0xFFFF, 0xFFFF, colour},  // half-transparent pixels
        {8, 0x8080, 0xFFFF, 0xFFFF, colour},
        {16, 0xFFFF, 0x4040, 0xFFFF, colour},  // layer opacity lowered
        {8, 0xFFFF, 0xC0C0, 0xFFFF, colour},
        {16, 0xFFFF, 0xFFFF, 0x8080, colour},  // a mask half shown
        {8, 0xFFFF, 0xFFFF, 0x4040, colour},
        {16, 0x8080, 0x8080, 0xFFFF, colour},  // both
        {16, 0xFFFF, 0xFFFF, 0xFFFF, colour},  // opaque
        {16, 0x0000, 0xFFFF, 0xFFFF, colour},  // nothing
    };
    for (const Picture& p : pictures) {
        std::ostringstream what;
        what << p.bits << " bits, alpha " << std::hex << p.alpha << ", opacity " << p.layerOpacity
             << ", mask " << p.maskValue;
        SCOPED_TRACE(what.str());
        PictureDocument doc{p};
        expectLaidOver(doc.root, {double(p.colour[0]), double(p.colour[1]), double(p.colour[2])},
                       product(product(p.alpha, p.layerOpacity), p.maskValue), 1);
    }
}

// Two layers of even partial coverage: the union of the coverages, 1 - (1 - a)(1 - b), and the
// colour each layer gives it by its share, the upper b, the lower a(1 - b).
TEST_F(ViewCacheCoverage, EvenLayersOverEachOtherLayTheirUnionOverTheChecker) {
    const Picture lower{16, 0x8080, 0xFFFF, 0xFFFF, {0x2000, 0x4000, 0xE000}};
    const Picture uppers[] = {
        {16, 0xFFFF, 0x6000, 0xFFFF, {0xF000, 0x8000, 0x1000}},
        {8, 0x4040, 0xFFFF, 0xFFFF, {0xF0F0, 0x8080, 0x1010}},
        {16, 0xFFFF, 0xFFFF, 0xA000, {0xF000, 0x8000, 0x1000}},
    };
    for (const Picture& upper : uppers) {
        SCOPED_TRACE(upper.bits);
        PictureDocument doc{lower, upper};
        const double a = lower.alpha / 65535.0;
        const double b =
            upper.alpha / 65535.0 * upper.layerOpacity / 65535.0 * upper.maskValue / 65535.0;
        const double cover = 1 - (1 - a) * (1 - b);
        std::array<double, 3> colour{};
        for (size_t c = 0; c < 3; ++c)
            colour[c] = (lower.colour[c] * a * (1 - b) + upper.colour[c] * b) / cover;
        expectLaidOver(doc.root, colour, cover * 65535, 2);
    }
}

}  // namespace
}  // namespace JQ
