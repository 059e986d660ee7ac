// Texture and touch modulation of the pen's dabs: the paper texture stays fixed to the layer
// wherever the dab lands, the touch texture takes a new place for every dab.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/pen/form_pen.h"

namespace JQ::Pinsel {
namespace {

struct Dab {
    ValueGrid plane;
    IntPoint origin;
};

Dab dabAt(FormPen& form, Engine& engine, TmpPoint p) {
    Dab d;
    uint16_t used = 0;
    form.dab(nullptr, engine, p, d.plane, d.origin, used, 65535, 0, 0.0f, 0);
    return d;
}

TEST(PenTexture, PaperTextureStaysFixedToTheLayer) {
    Engine engine;
    // Every fourth column of the texture is empty.
    FBitmap16Bit paper(4, 4, 1);
    paper.fill(PixVec(uint16_t{0xFFFF}), 0);
    for (int32_t y = 0; y < 4; ++y) paper.setPixel({0, y}, 0, false);
    FormPen plain(6.0f);
    FormPen textured(6.0f);
    textured.setTextureImage(&paper);
    EXPECT_FALSE(textured.previewIsFinal(engine));

    std::set<int32_t> emptyColumns;  // layer columns mod 4 that the texture emptied
    for (const TmpPoint p : {TmpPoint{20, 10}, TmpPoint{37, 30}, TmpPoint{-6, 3}}) {
        const Dab want = dabAt(plain, engine, p);
        const Dab got = dabAt(textured, engine, p);
        ASSERT_EQ(got.origin.x, want.origin.x);
        ASSERT_EQ(got.origin.y, want.origin.y);
        ASSERT_EQ(got.plane.width, want.plane.width);
        std::set<int32_t> here;
        for (int32_t y = 0; y < want.plane.height; ++y) {
            for (int32_t x = 0; x < want.plane.width; ++x) {
                const int32_t column = static_cast<int32_t>(std::floor(p.x)) + got.origin.x + x;
                const int32_t mod = ((column % 4) + 4) % 4;
                if (want.plane.at(x, y) == 0) continue;
                if (got.plane.at(x, y) == 0)
                    here.insert(mod);
                else  // the product with 65535 may lose one level
                    EXPECT_NEAR(got.plane.at(x, y), want.plane.at(x, y), 1) << x << "," << y;
            }
        }
        EXPECT_EQ(here.size(), 1u);
        emptyColumns.insert(here.begin(), here.end());
    }
    EXPECT_EQ(emptyColumns.size(), 1u);  // the same layer columns for every dab

    textured.setTextureImage(nullptr);
    const Dab back = dabAt(textured, engine, {20, 10});
    const Dab want = dabAt(plain, engine, {20, 10});
    for (int32_t y = 0; y < want.plane.height; ++y)
        for (int32_t x = 0; x < want.plane.width; ++x)
            ASSERT_EQ(back.plane.at(x, y), want.plane.at(x, y));
}

TEST(PenTexture, TouchTextureMovesFromDabToDab) {
    Engine engine;
    FBitmap16Bit touch(64, 64, 1);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            touch.setPixel({x, y}, static_cast<uint16_t>(1 + x * 64 + y * 1000 % 4096), false);
    FormPen form(6.0f);
    form.setTouchImage(&touch);
    std::vector<std::vector<uint16_t>> seen;
    for (int i = 0; i < 5; ++i) {
        const Dab d = dabAt(form, engine, {30, 30});
        std::vector<uint16_t> v;
        for (int32_t y = 0; y < d.plane.height; ++y)
            for (int32_t x = 0; x < d.plane.width; ++x) v.push_back(d.plane.at(x, y));
        seen.push_back(v);
    }
    bool differ = false;
    for (size_t i = 1; i < seen.size(); ++i) differ |= seen[i] != seen[0];
    EXPECT_TRUE(differ);
    // Without a touch image the same dab comes every time.
    form.setTouchImage(nullptr);
    const Dab a = dabAt(form, engine, {30, 30});
    const Dab b = dabAt(form, engine, {30, 30});
    for (int32_t y = 0; y < a.plane.height; ++y)
        for (int32_t x = 0; x < a.plane.width; ++x) ASSERT_EQ(a.plane.at(x, y), b.plane.at(x, y));
}

}  // namespace
}  // namespace JQ::Pinsel
