// Layered PSD files written by ImageMagick read as ImageMagick reads them: the same layers
// (count, names, rectangles) with the same pixels, in RGB, grey, 16-bit and CMYK, PackBits
// and raw. Skipped when ImageMagick is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/imgcore/formats/psd/psd_driver.h"

using namespace psdtest;

namespace {

const char* kMagick = "/usr/bin/convert";

std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

struct MagickLayer {
    int w = 0, h = 0, x = 0, y = 0;
    std::string name;
    Bytes px;  // RGBA or CMYKA, 8 bits
};

// Layer i of the file as ImageMagick reads it (its image i + 1; image 0 is the merged one).
MagickLayer magickLayer(const std::string& path, int image, bool cmyk) {
    MagickLayer m;
    const std::string at = "'" + path + "[" + std::to_string(image) + "]'";
    std::istringstream geo(run(std::string("/usr/bin/identify -format '%w %h %X %Y %l' ") + at));
    geo >> m.w >> m.h >> m.x >> m.y >> m.name;
    const std::string form = cmyk ? " -depth 8 cmyka:-" : " -colorspace sRGB -depth 8 rgba:-";
    const std::string raw = run(std::string(kMagick) + " " + at + form);
    m.px.assign(raw.begin(), raw.end());
    return m;
}

}  // namespace

TEST(PsdMagick, LayeredFilesGiveTheSameLayers) {
    if (std::system("/usr/bin/convert -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    const std::string dir = tempPath("");
    const std::string make =
        std::string(kMagick) + " -size 9x7 gradient:red-blue -depth 8 " + dir + "a.png && " +
        kMagick + " -size 4x3 xc:'rgba(0,255,0,0.5)' -page +2+1 " + dir + "b.png && " + kMagick +
        " -seed 7 -size 6x5 plasma:fractal -alpha set -channel A -fx 'i/w' -depth 8 " +
        "-page -2-1 " + dir + "c.png";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const struct {
        const char* options;
        bool cmyk;
        int tolerance;  // 16-bit samples: ImageMagick rounds where we take the high byte
        const char* why;
    } variants[] = {
        {"-type TrueColorAlpha -compress RLE", false, 0, "RGB, PackBits"},
        {"-type TrueColorAlpha -compress none", false, 0, "RGB, raw"},
        // ImageMagick cannot read back its own 16-bit PackBits layers: raw data here.
        {"-type TrueColorAlpha -depth 16 -compress none", false, 1, "RGB, 16 bits"},
        {"-colorspace gray -type GrayscaleAlpha -compress RLE", false, 0, "grey"},
        {"-type TrueColorAlpha -colorspace cmyk -compress RLE", true, 0, "CMYK"},
    };
    // ImageMagick's default for layers is zlib data, which this reader refuses by name.
    const std::string zip = dir + "zip.psd";
    ASSERT_EQ(std::system((std::string(kMagick) + " " + dir + "a.png " + dir + "b.png " +
                           "-type TrueColorAlpha -compress Zip -adjoin " + zip)
                              .c_str()),
              0);
    EXPECT_EQ(transferError(zip), IXERR_UNREADABLE);
    int made = 0;
    for (const auto& v : variants) {
        const std::string out = dir + "out" + std::to_string(made++) + ".psd";
        const std::string cmd = std::string(kMagick) + " " + dir + "a.png " + dir + "b.png " + dir +
                                "c.png " + v.options + " -adjoin " + out;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << v.why;
        PixCaps_t caps = sinkCaps(32767, v.cmyk ? capsModelBit(PIXMODEL_CMYK) : 0);
        const Transfer t = transfer(out, caps, false, v.cmyk);
        ASSERT_EQ(t.count, 2) << v.why;
        for (int i = 0; i < t.count; ++i) {
            const MagickLayer m = magickLayer(out, i + 1, v.cmyk);
            const Sub& s = t.images[i].subs[0];
            EXPECT_EQ(t.images[i].name, m.name) << v.why;
            EXPECT_EQ(s.info.area,
                      (RECT{std::max(m.x, 0), std::max(m.y, 0), std::min(m.x + m.w, s.info.width),
                            std::min(m.y + m.h, s.info.height)}))
                << v.why << " layer " << i;
            const size_t stride = v.cmyk ? 5 : 4;
            ASSERT_EQ(m.px.size(), static_cast<size_t>(m.w) * m.h * stride) << v.why;
            int worst = 0;
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) {
                    const int cx = m.x + x, cy = m.y + y;
                    if (cx < 0 || cy < 0 || cx >= s.info.width || cy >= s.info.height) continue;
                    const uint8_t* e = &m.px[(static_cast<size_t>(y) * m.w + x) * stride];
                    int got[5], want[5];
                    int n = 4;
                    if (v.cmyk) {
                        const CMY40_t k = s.inkAt(cx, cy);
                        n = 5;
                        const int g[5] = {k.c, k.m, k.y, k.k, k.a};
                        std::copy(g, g + 5, got);
                    } else {
                        const RGB32_t p = s.at(cx, cy);
                        const int g[4] = {p.r, p.g, p.b, p.a};
                        std::copy(g, g + 4, got);
                        if (p.a == 0 && e[3] == 0) continue;  // hidden colour may differ
                    }
                    std::copy(e, e + n, want);
                    for (int c = 0; c < n; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
                }
            EXPECT_LE(worst, v.tolerance) << v.why << " layer " << i;
        }
        // The merged image, which ImageMagick takes from the file's image data.
        const Transfer merged = transfer(out, sinkCaps(32767), true);
        const MagickLayer m = magickLayer(out, 0, false);
        ASSERT_EQ(m.px.size(), static_cast<size_t>(m.w) * m.h * 4) << v.why;
        if (v.cmyk) continue;  // CMYK to RGB is each side's own conversion
        int worst = 0;
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const RGB32_t p = merged.images[0].subs[0].at(x, y);
                const uint8_t* e = &m.px[(static_cast<size_t>(y) * m.w + x) * 4];
                worst = std::max(
                    {worst, std::abs(p.r - e[0]), std::abs(p.g - e[1]), std::abs(p.b - e[2])});
            }
        EXPECT_LE(worst, v.tolerance) << v.why << " merged";
    }
}
