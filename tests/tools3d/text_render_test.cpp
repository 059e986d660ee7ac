// The 3D text geometry: layout, scale, depth and picture box, draw order and the texts that
// draw nothing, with values worked out from the layout rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "platform/host/native_glyph_face.h"
#include "tools3d/text/font_glyph.h"
#include "tools3d/text/text_scene.h"

namespace {

// The static local opens the font on the first call and keeps the answer for the whole process, so
// the tests ask freely. Each test calls it first and skips itself when the answer is false, since
// the expected values need real glyphs.
bool haveGothic() {
    static const bool have = openGlyphFont("IPAGothic", false) != nullptr;
    return have;
}

// The colour picture is made from textureColor as it stands at this call. A test that changes the
// colour afterwards must call makeStringColorPicture again, as PlainGreyUnderTheDefaultLight does.
Tool3DStringData textSettings(const std::string& text) {
    Tool3DStringData s;
    s.text = text;
    makeStringColorPicture(s);
    return s;
}

// Renders in one pass at side m, with the settings and target in place before render(). The target
// side is m times 2.5, truncated: 40 gives 100, 30 gives 75 and 20 gives 50. Tests that need a
// message pump and the kPreview state spell these steps out themselves.
void renderAt(Tool3DString& r, const Tool3DStringData& s, int32_t m, int fine = 1) {
    r.setParams(buildParams(s, JQ::FColor16(0, 0, 0, 0xFFFF), m, m));
    r.prepareTarget(static_cast<int32_t>(m * 2.5));
    r.abortState = Tool3DString::kFinal;
    r.fine = fine;
    r.render();
}

TEST(TextRender, LayoutScaleDepthAndPictureBox) {
    if (!haveGothic()) GTEST_SKIP() << "IPAGothic is not installed";
    struct Case {
        int mappingType, texW, texH, thickness;
        const char* why;
    };
    const Case cases[] = {
        {1, 10, 10, 50, "mappingType 1, square: the picture spans the text once"},
        {20, 10, 10, 50, "mappingType 20: a twentieth"},
        {1, 200, 100, 100, "a wide picture keeps its proportions"},
        {4, 100, 200, 1, "thickness 1: depth often 0"},
    };
    for (const Case& c : cases) {
        Tool3DStringData s = textSettings("AB");
        s.mappingType = c.mappingType;
        s.thickness = c.thickness;
        s.textureWidth = c.texW;
        s.textureHeight = c.texH;
        // Replaces the colour picture from textSettings. The buffer holds four bytes a pixel and
        // must agree with textureWidth and textureHeight, so 200 by 100 takes 80000 bytes.
        s.texturePixels = std::make_shared<const std::vector<uint8_t>>(
            static_cast<size_t>(c.texW * c.texH * 4), uint8_t{255});
        Tool3DString r;
        renderAt(r, s, 40);
        ASSERT_EQ(r.characters.size(), 2u) << c.why;
        // The first character starts at 0 and the next follows at once, with no gap added between
        // them.
        EXPECT_EQ(r.characters[1].x, r.characters[0].advance) << c.why;
        EXPECT_EQ(r.totalAdvance, r.characters[0].advance + r.characters[1].advance) << c.why;
        EXPECT_EQ(r.width, 100) << c.why;
        // Advances are in unscaled layout units. The scale fits the whole line into m = 40 pixels
        // of the 100 wide target.
        EXPECT_FLOAT_EQ(r.scale, 40.0f / static_cast<float>(r.totalAdvance)) << c.why;
        // Depth is truncated twice, first in layout units and again after scaling, so the steps
        // can't be merged. With a maxHeight of 100, thickness 50 gives 28.57, so 28, while
        // thickness 1 gives 0.57, so 0 and no depth at any scale.
        const int g = static_cast<int>(r.maxHeight * 0.5714286 * c.thickness * 0.01);
        EXPECT_EQ(r.depth, static_cast<int>(r.scale * static_cast<float>(g))) << c.why;
        // The mapping factor falls as mappingType grows: 1 gives 1.0, 4 gives 0.85 and 20 gives
        // 0.05. Where the advance exceeds the height, scale times advance is about 40, so the
        // longer picture side is about 40, 34 or 2 pixels.
        const double k =
            r.scale * ((21 - c.mappingType) * 0.05) * std::max(r.totalAdvance, r.maxHeight);
        // The longer side takes k and the shorter one is worked out from the already truncated
        // longer side with integer division. A 200 by 100 picture with imageWidth 40 gets
        // imageHeight 40 x 100 / 200 = 20. A square picture goes through the else branch.
        if (c.texH < c.texW) {
            EXPECT_EQ(r.imageWidth, static_cast<int>(k)) << c.why;
            EXPECT_EQ(r.imageHeight, r.imageWidth * c.texH / c.texW) << c.why;
        } else {
            EXPECT_EQ(r.imageHeight, static_cast<int>(k)) << c.why;
            EXPECT_EQ(r.imageWidth, r.imageHeight * c.texW / c.texH) << c.why;
        }
        // The box is centred on the origin, and the half is truncated: a width of 25 gives a left
        // edge of -12.
        EXPECT_EQ(r.imageLeft, -(r.imageWidth / 2)) << c.why;
        EXPECT_EQ(r.imageTop, -(r.imageHeight / 2)) << c.why;
        EXPECT_LE(r.minRow, r.maxRow) << c.why;
    }
}

TEST(TextRender, TextsOfAnyLengthAndBytes) {
    if (!haveGothic()) GTEST_SKIP() << "IPAGothic is not installed";
    struct Case {
        std::string text;
        size_t characters;
        bool draws;
        const char* why;
    };
    // The characters column counts layout records, not bytes, so a pair of bytes may count once.
    const Case cases[] = {
        {"   ", 3, false, "spaces only advance the layout"},
        {"", 0, false, "an empty text: no advance, nothing drawn"},
        {"A\x82", 2, true, "a lead byte at the end stands alone"},
        {"\x82\xA0", 1, true, "a double-byte character is one record"},
        {std::string(200, 'i'), 200, true, "the character list grows with the text"},
        {std::string("\xFF\x80\x01", 3), 3, true, "bytes of no character still lay out"},
    };
    for (const Case& c : cases) {
        Tool3DString r;
        renderAt(r, textSettings(c.text), 30, 0);
        EXPECT_EQ(r.characters.size(), c.characters) << c.why;
        // A minRow above maxRow is how the renderer reports that no row was touched.
        EXPECT_EQ(r.maxRow >= r.minRow, c.draws) << c.why;
        r.premultiply();  // touches no row when nothing was drawn
    }
    Tool3DString r;
    renderAt(r, textSettings("A\x82"), 30, 0);
    // The lone lead byte keeps its own value as its code and is not joined with a byte past the
    // end of the text.
    EXPECT_EQ(r.characters[1].code, 0x82u);
}

TEST(TextRender, APictureBoxSideOfZeroCountsAsOne) {
    if (!haveGothic()) GTEST_SKIP() << "IPAGothic is not installed";
    // Sixty narrow letters make the advance the larger measure. With the default mappingType 4 the
    // box is about 20 x 0.85 = 17 pixels wide, and 17 x 1 / 5000 truncates to 0, the side that has
    // to become 1.
    Tool3DStringData s = textSettings(std::string(60, 'i'));
    s.textureWidth = 5000;
    s.textureHeight = 1;
    s.texturePixels = std::make_shared<const std::vector<uint8_t>>(5000 * 4, uint8_t{200});
    Tool3DString r;
    renderAt(r, s, 20, 0);
    EXPECT_EQ(r.imageHeight, 1);
    EXPECT_LE(r.minRow, r.maxRow);
}

TEST(TextRender, TurnDecidesWhichCharacterIsDrawnFirst) {
    if (!haveGothic()) GTEST_SKIP() << "IPAGothic is not installed";
    for (int turn : {-1, 0, 1}) {
        Tool3DStringData s = textSettings("HI");
        s.horizontalAngle = turn;
        Tool3DString r;
        r.setParams(buildParams(s, JQ::FColor16(0, 0, 0, 0xFFFF), 30, 30));
        r.prepareTarget(75);
        r.abortState = Tool3DString::kPreview;
        r.fine = 0;
        // No character starts at a negative x, so -1 marks that the pump has not run yet.
        int firstX = -1;
        // render() calls the pump while it works, and only the first call is noted: charX then
        // belongs to the character drawn first.
        r.messagePump = [&] {
            if (firstX < 0) firstX = r.charX;
        };
        r.render();
        // A negative turn starts with the second character. Turns of 0 and 1 both start with the
        // first, at x 0.
        EXPECT_EQ(firstX, turn < 0 ? r.characters[1].x : 0) << turn;
    }
}

TEST(TextRender, AnAbortKeepsFrontFacesAndSkipsWalls) {
    if (!haveGothic()) GTEST_SKIP() << "IPAGothic is not installed";
    Tool3DStringData s = textSettings("HH");
    s.horizontalAngle = 30;
    // Full thickness together with the 30 degree turn makes the walls cover pixels beyond the
    // front faces. Without that the two counts below could not differ.
    s.thickness = 100;
    Tool3DString full, stopped;
    renderAt(full, s, 30, 0);
    stopped.setParams(buildParams(s, JQ::FColor16(0, 0, 0, 0xFFFF), 30, 30));
    stopped.prepareTarget(75);
    stopped.abortState = Tool3DString::kPreview;
    stopped.fine = 0;
    // The stop is asked for from inside render(), at the pump's first call, so the drawing is
    // already under way when the state changes.
    stopped.messagePump = [&] { stopped.abortState = Tool3DString::kStop; };
    stopped.render();
    int fullCount = 0, stoppedCount = 0;
    for (int r = 0; r < 75; ++r)
        for (int x = 0; x < 75; ++x) {
            fullCount += full.coverageRow(r)[x] != 0;
            stoppedCount += stopped.coverageRow(r)[x] != 0;
        }
    EXPECT_GT(stoppedCount, 0) << "both front faces are drawn";
    EXPECT_LT(stoppedCount, fullCount) << "the walls are skipped";
}

TEST(TextRender, PlainGreyUnderTheDefaultLight) {
    if (!haveGothic()) GTEST_SKIP() << "IPAGothic is not installed";
    Tool3DStringData s = textSettings("H");
    s.thickness = 1;
    // textSettings has already made a picture from the default colour, so it is made again below
    // once the three channels are set.
    s.textureColor[0] = s.textureColor[1] = s.textureColor[2] = 0x8000;
    makeStringColorPicture(s);
    Tool3DString r;
    renderAt(r, s, 40);
    int full = 0;
    for (int row = 0; row < r.rows; ++row)
        for (int x = 0; x < r.targetWidth; ++x) {
            // Pixels on the outline are only partly covered, so just the fully covered ones are
            // held to the exact grey.
            if (r.coverageRow(row)[x] != 255) continue;
            ++full;
            for (int c = 0; c < 3; ++c) ASSERT_EQ(r.colorRow(row)[x * 3 + c], 177);
        }
    // Guards the loop above, which would pass without checking anything if no pixel were fully
    // covered.
    EXPECT_GT(full, 20);
}

TEST(TextRender, FinalPictureIsCentredAndCropped) {
    if (!haveGothic()) GTEST_SKIP() << "IPAGothic is not installed";
    Tool3DString r;
    Tool3DStringData s = textSettings("HI");
    const auto layer = renderStringPicture(r, s, JQ::FColor16(0, 0, 0, 0xFFFF), 200, 100);
    ASSERT_NE(layer, nullptr);
    // Side m = trunc(200 x 0.8 x 0.5 + 200 x 0.2) = 120, target 300, text 0.4 x 300 wide.
    EXPECT_EQ(r.targetWidth, 300);
    // The ink lies within the line's 120 pixels centred in the document (side bearings aside).
    EXPECT_GT(layer->width, 80);
    // The 120 pixel line centred in a 200 pixel document runs from (200 - 120) / 2 = 40 to 160.
    EXPECT_GE(layer->offset.x, 40);
    EXPECT_LE(layer->offset.x + layer->width, 160);
    // Each row copied into the layer is one step of the engine's progress display.
    struct CountingProgress : JQ::FBitmap::Progress {
        // Totals are kept in a list so that the comparison below also fails if begin is called
        // twice.
        void begin(int32_t total, const char*) override { totals.push_back(total); }
        void step(int32_t n) override { steps += n; }
        int32_t end() override { return ++ends; }
        std::vector<int32_t> totals;
        int32_t steps = 0, ends = 0;
    } progress;
    const auto again =
        renderStringPicture(r, s, JQ::FColor16(0, 0, 0, 0xFFFF), 200, 100, &progress);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(progress.totals, std::vector<int32_t>{again->height});
    EXPECT_EQ(progress.steps, again->height);
    EXPECT_EQ(progress.ends, 1);
    // The same renderer has just drawn "HI", so this also shows that no ink of an earlier text is
    // carried over into the result.
    EXPECT_EQ(renderStringPicture(r, textSettings("  "), JQ::FColor16(0, 0, 0, 0xFFFF), 200, 100),
              nullptr)
        << "nothing drawn: no layer";
    EXPECT_EQ(renderStringPicture(r, s, JQ::FColor16(0, 0, 0, 0xFFFF), 0, 0), nullptr)
        << "no document: no layer";
}

}  // namespace
