// A picture of no more colours than a GIF holds comes back from a save with the default options
// pixel for pixel, at any size: also above the size at which the palette is built from a shrunk
// copy, and with colours close enough to share a cell of the nearest-colour table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/dlgopt.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

ImageLIB::FileIO& library() {
    static ImageLIB::FileIO io = [] {
        ImageLIB::FileIO none;
        JQW32LIB::Init("gif test", "gif test", JQW32LIB::INTERFACE_VERSION);
        ImageLIB::initFileDLGOPT(none, true);
        return none;
    }();
    return io;
}

// Colour i: distinct for i < 256 by its green; neighbours share a 5-bit cell of red and green.
RGB32_t colourOf(int i) {
    return RGB32_t{static_cast<uint8_t>((i * 97 + 11) & 0xFF), static_cast<uint8_t>(255 - i),
                   static_cast<uint8_t>((i * 4) & 0xFF), 255};
}

// Stripes of the n colours, narrow enough that any shrinking blends neighbours.
void paint(DIBmp& bmp, int w, int h, int n) {
    ASSERT_NE(bmp.create(w, h, 24, 1), 0);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = bmp.row(y);
        for (int x = 0; x < w; ++x) {
            const RGB32_t c = colourOf((x / 3 + (y / 2) * 5) % n);
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
        }
    }
}

struct FewColours {
    int width, height, colours;
};

class GifFewColours : public ::testing::TestWithParam<FewColours> {};

}  // namespace

TEST_P(GifFewColours, EveryPixelComesBackAsItWas) {
    const FewColours c = GetParam();
    DIBmp picture;
    paint(picture, c.width, c.height, c.colours);
    const std::string path = processTempDir() / ("few" + std::to_string(c.colours) + ".gif");
    ASSERT_NE(ImageLIB().save(path.c_str(), picture, library(), true,
                              ImageLIB::defaultSaveFileDLGOPT, false),
              nullptr);

    DIBmp back;
    ASSERT_NE(ImageLIB().load(path.c_str(), back, library(), true, nullptr, false), nullptr);
    ASSERT_EQ(back.info.width, c.width);
    ASSERT_EQ(back.info.height, c.height);
    std::vector<RGB32_t> want(static_cast<size_t>(c.width)), got(want.size());
    int64_t changed = 0;
    for (int y = 0; y < c.height; ++y) {
        picture.getPix(0, y, c.width, want.data());
        back.getPix(0, y, c.width, got.data());
        for (int x = 0; x < c.width; ++x)
            if (want[x].r != got[x].r || want[x].g != got[x].g || want[x].b != got[x].b) ++changed;
    }
    EXPECT_EQ(changed, 0);
}

// Both pass the 1,920,000 pixels above which the palette's statistics are taken from a shrunk
// copy: full HD, and just over the limit with a whole palette of colours.
INSTANTIATE_TEST_SUITE_P(Sizes, GifFewColours,
                         ::testing::Values(FewColours{1920, 1080, 64}, FewColours{1960, 1000, 256}),
                         [](const ::testing::TestParamInfo<FewColours>& info) {
                             const FewColours& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                                    std::to_string(c.colours) + "colours";
                         });
