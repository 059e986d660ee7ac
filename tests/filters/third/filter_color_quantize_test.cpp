// The colour quantiser: opacity kept bit for bit, colours on the 8-bit grid, the palette sizes
// of the methods, ImageMagick's reductions as references, and a library error ending the run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "filters/third/commands/filter_color_quantize_command.h"
#include "imgcore/core/ixerr.h"
#include "imgcore/core/pixio.h"
#include "tests/filters/third/twopass_run_support.h"

using namespace twopasstest;

namespace {

using QuantRecord = CFilterColorQuantize::Record;

// Returns null unless the first field is 2965. Method and dither are passed on unchecked, so the
// engine's own clamping can be tested with outside values.
std::unique_ptr<FilterColorQuantizeWithData> quantizer(int32_t method, int32_t dither) {
    return CFilterColorQuantize::apply(QuantRecord{{2965, method, dither}});
}

// Smooth colour ramps with a little noise: many distinct colours, a few dominant regions.
Scene quantizePhotoScene(int32_t w, int32_t h, bool transparentSpecks) {
    Scene s = uniformScene(w, h, {});
    // The fixed seed gives the same picture on each call with the same arguments, so engine
    // results and references can be compared.
    std::mt19937 rng(12);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            Rgba& p = s.pixels[s.at(x, y)];
            auto ramp = [&](int32_t v) {
                // The noise adds 0 to 599, so a ramp near 65000 can pass 65535; without the clamp
                // it would wrap round to black.
                return uint16_t(std::clamp(v + int32_t(rng() % 600), 0, 65535));
            };
            p.r = ramp(x * 65000 / w);
            p.g = ramp(y * 65000 / h);
            p.b =
                ramp(std::min(65000, ((x - w / 2) * (x - w / 2) + (y - h / 3) * (y - h / 3)) * 40));
            // About one pixel in nine gets a special opacity, and a third of those become fully
            // transparent. Without specks the && stops before drawing from rng, so the noise
            // sequence also differs between the two kinds of scene.
            p.a =
                transparentSpecks && rng() % 9 == 0 ? uint16_t(rng() % 3 == 0 ? 0 : rng()) : 0xFFFF;
        }
    // Two opposite corners stay opaque, so the bounds of the visible pixels span the whole
    // picture.
    s.pixels[0].a = s.pixels.back().a = 0xFFFF;
    return s;
}

// Keeps the top byte of each 16-bit channel and drops opacity, since this format holds only three
// colour samples per pixel.
void quantizeWritePpm(const std::filesystem::path& path, const Scene& s) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << s.width << " " << s.height << "\n255\n";
    for (const Rgba& p : s.pixels) {
        const char bytes[3] = {char(p.r >> 8), char(p.g >> 8), char(p.b >> 8)};
        out.write(bytes, 3);
    }
}

std::vector<std::array<int32_t, 3>> quantizeReadPpm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int32_t w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Takes the single whitespace byte after the maximum value. Left in place, it would become the
    // first sample and shift all the others by one. The samples are then read as one byte each, so
    // the file must have a maximum below 256 and no comment lines in its header.
    in.get();
    std::vector<std::array<int32_t, 3>> px(size_t(w) * h);
    for (auto& p : px)
        for (auto& v : p) v = in.get();
    return px;
}

// ImageMagick's reduction of the scene's 8-bit colours, or empty without ImageMagick.
std::vector<std::array<int32_t, 3>> quantizeImageMagick(const Scene& s, const std::string& options,
                                                        const std::string& name) {
    if (std::system("convert -version > /dev/null 2>&1") != 0) return {};
    // The name and the process id keep the methods' files, and those of test processes running
    // side by side, apart.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quantize_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    quantizeWritePpm(dir / "in.ppm", s);
    const std::string command =
        "convert " + (dir / "in.ppm").string() + " " + options + " " + (dir / "out.ppm").string();
    if (std::system(command.c_str()) != 0) return {};
    auto px = quantizeReadPpm(dir / "out.ppm");
    std::filesystem::remove_all(dir);
    return px;
}

// Measures the error on the 8-bit scale over all three channels. The callback returns the reduced
// colour by pixel index, so the engine's result and ImageMagick's go through the same formula.
double quantizeRmse(const Scene& s, const std::function<std::array<int32_t, 3>(size_t)>& out) {
    double sum = 0;
    for (size_t i = 0; i < s.pixels.size(); ++i) {
        const auto o = out(i);
        const int32_t in[3] = {s.pixels[i].r >> 8, s.pixels[i].g >> 8, s.pixels[i].b >> 8};
        for (int c = 0; c < 3; ++c) sum += double(o[c] - in[c]) * (o[c] - in[c]);
    }
    return std::sqrt(sum / (3.0 * double(s.pixels.size())));
}

}  // namespace

TEST(FilterColorQuantize, OpacityKeptAndColoursOnTheByteGrid) {
    const Scene s = quantizePhotoScene(50, 40, true);
    for (int32_t method = 0; method <= 7; ++method)
        for (int32_t dither : {0, 1}) {
            auto engine = quantizer(method, dither);
            EXPECT_STREQ(engine->displayName(), "");
            const auto got = runScene(s, *engine);
            for (size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].a, s.pixels[i].a) << method << " " << dither;
                // Colour under zero opacity can't be seen, so it is left unchecked.
                if (got[i].a == 0) continue;
                // A byte b widened to 16 bits is b * 257, which maps 255 to 65535; any remainder
                // means the colour left the 8-bit grid.
                EXPECT_EQ(got[i].r % 257, 0);
                EXPECT_EQ(got[i].g % 257, 0);
                EXPECT_EQ(got[i].b % 257, 0);
            }
            // No randomness: the preview and the final run agree.
            EXPECT_EQ(runScene(s, *quantizer(method, dither)), got);
        }
}

TEST(FilterColorQuantize, PaletteSizesAndImageMagickReferences) {
    const Scene s = quantizePhotoScene(64, 48, false);
    // Indexed by method: 0 to 4 reduce to these sizes. Method 5 is the web palette, tested
    // separately below.
    const int32_t colours[5] = {16, 32, 64, 128, 256};
    for (int32_t method = 0; method < 5; ++method) {
        const auto got = runScene(s, *quantizer(method, 0));
        std::set<std::array<int32_t, 3>> palette;
        for (const Rgba& p : got) palette.insert({p.r, p.g, p.b});
        EXPECT_LE(int32_t(palette.size()), colours[method]) << method;
        const auto ref =
            quantizeImageMagick(s, "+dither -colors " + std::to_string(colours[method]),
                                "colors" + std::to_string(method));
        // The skip leaves the whole test, so without ImageMagick only method 0's palette size has
        // been checked by then.
        if (ref.empty()) GTEST_SKIP() << "no ImageMagick";
        const double ours = quantizeRmse(s, [&](size_t i) {
            return std::array<int32_t, 3>{got[i].r / 257, got[i].g / 257, got[i].b / 257};
        });
        const double theirs = quantizeRmse(s, [&](size_t i) { return ref[i]; });
        // The two reductions may choose different palettes, so the pixels aren't compared; the
        // engine's error may be up to a quarter larger than ImageMagick's.
        EXPECT_LE(ours, 1.25 * theirs) << "method " << method << ": " << ours << " vs " << theirs;
    }
    // The web palette without dither: within one step of 51 of ImageMagick's netscape remap.
    const auto web = runScene(s, *quantizer(5, 0));
    const auto ref = quantizeImageMagick(s, "-depth 8 +dither -remap netscape:", "web");
    if (ref.empty()) GTEST_SKIP() << "no ImageMagick";
    size_t close = 0;
    for (size_t i = 0; i < web.size(); ++i) {
        const int32_t ours[3] = {web[i].r / 257, web[i].g / 257, web[i].b / 257};
        bool near = true;
        for (int c = 0; c < 3; ++c) {
            // Web palette channels are multiples of 51 (0, 51, up to 255). A nearest-colour choice
            // may land on the neighbouring step, so a difference of one step is accepted.
            near = near && ours[c] % 51 == 0 && std::abs(ours[c] - ref[i][c]) <= 51;
        }
        close += near;
    }
    // Of the 3072 pixels, at least 2919 must agree.
    EXPECT_GE(double(close), 0.95 * double(web.size()));
}

TEST(FilterColorQuantize, LibraryErrorEndsTheRunUnreduced) {
    // A reduction that writes a few rows and then fails: nothing of the half-reduced buffer
    // reaches the layer.
    FilterColorQuantize::setQuantizeFunction([](iPIXIO&, iPIXIO& destination, int, int) -> int {
        const RGB32_t black[4] = {};
        destination.putPix(0, 0, 4, black, 0);
        throw iXERR(IXERR_MEMORY, nullptr);
    });
    const Scene s = quantizePhotoScene(40, 30, false);
    const auto got = runScene(s, *quantizer(0, 0));
    // The replacement is set on the class, not on one engine, so it must be taken out before
    // another test runs a reduction.
    FilterColorQuantize::setQuantizeFunction(nullptr);
    // The scene's colours are mostly off the multiples of 257, so exact equality shows that
    // neither the black pixels nor a finished reduction arrived.
    EXPECT_EQ(got, s.pixels);
    // Outside method and dither values are held to the library's lists.
    auto engine = quantizer(99, -3);
    // Method 99 is held to 7, the last one, and dither -3 to 0. Only a wrong first field makes
    // apply return null.
    EXPECT_EQ(engine->method(), 7);
    EXPECT_EQ(engine->dither(), 0);
    EXPECT_EQ(CFilterColorQuantize::apply(QuantRecord{{2966, 0, 0}}), nullptr);
}
