// The text tool's settings: their 1120-byte block against a writer of its own here, the
// refusal of blocks whose fields no control can hold at any resolution, and the size arithmetic
// between points and pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/dialogs/text/string_prop_dlg.h"
#include "ui/dialogs/text/text_tool_settings.h"

namespace {

// The block as laid out field by field, little-endian, nothing else set.
struct BlockFields {
    int32_t resolution = 72;
    std::string face = "Face";
    // The pairs agree at 72 dpi: 120 tenths are 12 pixels, 10 % of 12 is 1.2 and becomes 1, and -5
    // % is -0.6 and becomes -1.
    int32_t tenths = 120, pixels = 12, line = 10, linePx = 1, chr = -5, chrPx = -1;
    int32_t bold = 1, italic = 0, smooth = 1, align = 4;
    std::string text = "ab\r\ncd";
    // show is on so that a load which turns it off can be told from one that copies it.
    int32_t colour = 2, opacity = 55, dest = 1, unit = 1, show = 1;
};

// The face takes bytes 4 to 35, ten numbers 36 to 75, the text 76 to 1099 and five numbers 1100 to
// 1119. The order of both arrays is therefore part of the layout.
std::vector<uint8_t> writeBlock(const BlockFields& f) {
    std::vector<uint8_t> b(1120, 0);
    const auto put = [&b](size_t at, int32_t v) {
        // The value is made unsigned before the shift, so a negative number gives its
        // two's-complement bytes: -5 becomes FB FF FF FF.
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
    };
    put(0, f.resolution);
    // A face of 32 bytes fills the field and leaves no NUL, which the refusal test needs; a
    // shorter one is ended by the zeros already there.
    std::memcpy(b.data() + 4, f.face.data(), std::min<size_t>(f.face.size(), 32));
    const int32_t mid[] = {f.tenths, f.pixels, f.line,   f.linePx, f.chr,
                           f.chrPx,  f.bold,   f.italic, f.smooth, f.align};
    for (size_t i = 0; i < 10; ++i) put(36 + 4 * i, mid[i]);
    // The limit keeps a long text out of the numbers at 1100, and a text of exactly 1024 bytes
    // again has no NUL.
    std::memcpy(b.data() + 76, f.text.data(), std::min<size_t>(f.text.size(), 1024));
    const int32_t tail[] = {f.colour, f.opacity, f.dest, f.unit, f.show};
    for (size_t i = 0; i < 5; ++i) put(1100 + 4 * i, tail[i]);
    return b;
}

TEST(StringPropBlock, LoadTakesEveryFieldButShowActual) {
    const BlockFields f;
    const auto s = TextToolSettings::load(writeBlock(f));
    // The optional is dereferenced from here on, so a refused block must end the test.
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->resolution, 72);
    EXPECT_EQ(s->face, "Face");
    EXPECT_EQ(s->tenths, 120);
    EXPECT_EQ(s->pixels, 12);
    EXPECT_EQ(s->lineSpacing, 10);
    EXPECT_EQ(s->lineSpacingPixels, 1);
    EXPECT_EQ(s->charSpacing, -5);
    EXPECT_EQ(s->charSpacingPixels, -1);
    EXPECT_EQ(s->bold, 1);
    EXPECT_EQ(s->italic, 0);
    EXPECT_EQ(s->antiAlias, 1);
    EXPECT_EQ(s->alignment, 4);
    EXPECT_EQ(s->text, "ab\r\ncd");
    EXPECT_EQ(s->colorChoice, 2);
    EXPECT_EQ(s->opacity, 55);
    EXPECT_EQ(s->destination, 1);
    EXPECT_EQ(s->unit, 1);
    EXPECT_EQ(s->showActual, 0);  // "実体表示" always starts off after a load
}

TEST(StringPropBlock, SaveWritesTheLayoutWithResolution72) {
    TextToolSettings s;
    // Differs from the 72 expected in the block, to show that save does not store the picture's
    // resolution.
    s.resolution = 300;
    s.face = "Face";
    s.tenths = 120;
    s.pixels = 50;
    s.lineSpacing = 10;
    s.lineSpacingPixels = 1;
    s.charSpacing = -5;
    s.charSpacingPixels = -1;
    s.bold = 1;
    s.antiAlias = 1;
    s.alignment = 4;
    s.text = "ab\r\ncd";
    s.colorChoice = 2;
    s.opacity = 55;
    s.destination = 1;
    s.unit = 1;
    // Saving keeps this flag as it is; it is load that clears it.
    s.showActual = 1;
    std::array<uint8_t, 1120> out{};
    s.save(out);
    BlockFields f;
    // 120 tenths at 300 dpi are 300 x 120 / 720 = 50 pixels. They are stored unchanged beside the
    // resolution 72, so save must not work the pixels out again.
    f.pixels = 50;
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), writeBlock(f));
}

TEST(StringPropBlock, TextOf1024BytesIsWrittenEmpty) {
    // 1023 bytes and a NUL just fill the 1024-byte field. From 1024 on there is no room for the
    // NUL, and the text is dropped whole, not cut to fit.
    for (const size_t length : {size_t{1023}, size_t{1024}, size_t{3000}}) {
        TextToolSettings s;
        s.text.assign(length, 'x');
        std::array<uint8_t, 1120> out{};
        s.save(out);
        const auto back = TextToolSettings::load(out);
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(back->text.size(), length < 1024 ? length : 0u) << length;
    }
}

TEST(StringPropBlock, FieldsNoControlHoldsRefuseTheBlock) {
    struct Row {
        const char* why;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(BlockFields&);
    };
    // The default block has unit 1, so pixels are the size in use; rows about tenths switch to
    // unit 0 first. The highest tenths accepted are those of 2000 pixels at 1 dpi, 2000 x 720 =
    // 1440000, hence the refused 1440001.
    const Row rows[] = {
        {"pixels 7", [](BlockFields& f) { f.pixels = 7; }},
        {"pixels 2001", [](BlockFields& f) { f.pixels = 2001; }},
        {"tenths -1 in points", [](BlockFields& f) { f.unit = 0, f.tenths = -1; }},
        {"tenths beyond 2000 pixels at 1 dpi",
         [](BlockFields& f) { f.unit = 0, f.tenths = 1440001; }},
        {"resolution 0", [](BlockFields& f) { f.resolution = 0; }},
        {"line spacing -21", [](BlockFields& f) { f.line = -21; }},
        {"character spacing 201", [](BlockFields& f) { f.chr = 201; }},
        {"bold 2", [](BlockFields& f) { f.bold = 2; }},
        {"italic -1", [](BlockFields& f) { f.italic = -1; }},
        {"anti-alias 2", [](BlockFields& f) { f.smooth = 2; }},
        {"alignment 6", [](BlockFields& f) { f.align = 6; }},
        {"colour 3", [](BlockFields& f) { f.colour = 3; }},
        {"opacity 101", [](BlockFields& f) { f.opacity = 101; }},
        {"opacity -1", [](BlockFields& f) { f.opacity = -1; }},
        {"destination 2", [](BlockFields& f) { f.dest = 2; }},
        {"unit 2", [](BlockFields& f) { f.unit = 2; }},
        {"show actual 2", [](BlockFields& f) { f.show = 2; }},
        {"face without NUL", [](BlockFields& f) { f.face.assign(32, 'F'); }},
        {"text without NUL", [](BlockFields& f) { f.text.assign(1024, 't'); }},
    };
    for (const Row& r : rows) {
        // A fresh valid block for each row, so a refusal can come only from that row's change.
        BlockFields f;
        r.change(f);
        EXPECT_FALSE(TextToolSettings::load(writeBlock(f)).has_value()) << r.why;
    }
    // The edges themselves are held.
    const Row edges[] = {
        {"pixels 8 and 2000", [](BlockFields& f) { f.pixels = 2000, f.tenths = 80; }},
        // The size not in use is whatever the confirming resolution made of it.
        {"pixels 8 stored as 19 tenths at 300 dpi",
         [](BlockFields& f) { f.pixels = 8, f.tenths = 19; }},
        {"0.2 points stored as 7 pixels at 2400 dpi",
         [](BlockFields& f) { f.unit = 0, f.tenths = 2, f.pixels = 7; }},
        {"0 tenths, the smallest above 11520 dpi",
         [](BlockFields& f) { f.unit = 0, f.tenths = 0, f.pixels = 0; }},
        {"2000 pixels' worth at 1 dpi",
         [](BlockFields& f) { f.unit = 0, f.tenths = 1440000, f.pixels = 2000; }},
        {"spacings -20 and 200", [](BlockFields& f) { f.line = -20, f.chr = 200; }},
        {"face of 31 bytes", [](BlockFields& f) { f.face.assign(31, 'F'); }},
        {"opacity 0, alignment 5", [](BlockFields& f) { f.opacity = 0, f.align = 5; }},
    };
    for (const Row& r : edges) {
        BlockFields f;
        r.change(f);
        EXPECT_TRUE(TextToolSettings::load(writeBlock(f)).has_value()) << r.why;
    }
}

// The ends of the size field at a resolution, confirmed there, stored, loaded and set to the
// same resolution again, keep the size as typed in its unit. Ends worked by hand from 8 and 2000
// pixels (1.9 and 480.0 points at 300 dpi).
TEST(StringPropBlock, TheSizeConfirmedAtAnyResolutionComesBack) {
    struct Row {
        // The size that is not in use is 0 in the rows; setResolution fills it in.
        int32_t dpi, unit, tenths, pixels;
    };
    // The lower ends are 8 x 720 / dpi, rounded: 19.2 gives 19 at 300 dpi and 2.4 gives 2 at 2400.
    // The upper ends are 2000 x 720 / dpi, such as 15000 at 96 dpi.
    const Row rows[] = {
        {300, TextToolSettings::unitPoints, 19, 0}, {300, TextToolSettings::unitPoints, 4800, 0},
        {96, TextToolSettings::unitPoints, 60, 0},  {96, TextToolSettings::unitPoints, 15000, 0},
        {2400, TextToolSettings::unitPoints, 2, 0}, {2400, TextToolSettings::unitPoints, 600, 0},
        {1, TextToolSettings::unitPoints, 5760, 0}, {1, TextToolSettings::unitPoints, 1440000, 0},
        {72, TextToolSettings::unitPoints, 80, 0},  {72, TextToolSettings::unitPoints, 20000, 0},
        {300, TextToolSettings::unitPixels, 0, 8},  {300, TextToolSettings::unitPixels, 0, 2000},
        {2400, TextToolSettings::unitPixels, 0, 8}, {1, TextToolSettings::unitPixels, 0, 2000},
        {96, TextToolSettings::unitPoints, 50, 0},  {300, TextToolSettings::unitPoints, 50, 0},
    };
    for (const Row& r : rows) {
        TextToolSettings s = TextToolSettings::viewDefaults();
        s.unit = r.unit;
        s.tenths = r.tenths;
        s.pixels = r.pixels;
        // Must come before save, because the block stores both sizes and one of them is still 0.
        s.setResolution(r.dpi);
        std::array<uint8_t, 1120> block{};
        s.save(block);
        auto back = TextToolSettings::load(block);
        ASSERT_TRUE(back.has_value()) << r.dpi << " dpi, " << r.tenths << " " << r.pixels;
        // The block carries resolution 72, not the row's, so the picture's resolution has to be
        // given again after a load.
        back->setResolution(r.dpi);
        EXPECT_EQ(back->unit, r.unit);
        // Only the size in use is exact. The other is rounded: 8 pixels at 2400 dpi are 2 tenths,
        // and 2 tenths taken back would be 7 pixels.
        if (r.unit == TextToolSettings::unitPoints)
            EXPECT_EQ(back->tenths, r.tenths) << r.dpi;
        else
            EXPECT_EQ(back->pixels, r.pixels) << r.dpi;
        EXPECT_EQ(back->text, s.text);
    }
}

// The block the program stored for 5.0 points typed on a 300-dpi picture.
TEST(StringPropBlock, TheStoredBlockOfASmallSizeOnAFinePictureLoads) {
    // The path is a macro set by the build. Binary mode keeps the bytes unconverted.
    std::ifstream in(LUMICRAFT_TEXT_TOOL_BLOCK, std::ios::binary);
    const std::vector<uint8_t> block((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty vector and ends the test here.
    ASSERT_EQ(block.size(), 1120u);
    const auto s = TextToolSettings::load(block);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->unit, TextToolSettings::unitPoints);
    // At 72 dpi the smallest size is 80 tenths, so holding these 50 to the limits for 72 would
    // refuse the block. At 300 dpi they are within range.
    EXPECT_EQ(s->tenths, 50);
    EXPECT_EQ(s->text, "xyz");
    EXPECT_EQ(s->opacity, 100);
}

TEST(StringPropBlock, DialogRefusesOtherSizesAndBadBlocksChangingNothing) {
    StringPropDlg dlg;
    dlg.committed.face = "Kept";
    EXPECT_EQ(dlg.paramSize(), 1120);
    std::vector<uint8_t> good = writeBlock(BlockFields{});
    for (const int32_t size : {0, 1119, 1121}) {
        // At least one byte is allocated, so size 0 is passed with a real pointer.
        std::vector<uint8_t> block(size_t(std::max(size, 1)), 0);
        // The bytes are those of the good block as far as they go, leaving the size as the reason
        // for refusal.
        std::memcpy(block.data(), good.data(), std::min<size_t>(block.size(), good.size()));
        EXPECT_FALSE(dlg.loadParams(block.data(), size)) << size;
    }
    BlockFields bad;
    // The size is right this time, so the refusal comes from the contents.
    bad.opacity = 150;
    EXPECT_FALSE(dlg.loadParams(writeBlock(bad).data(), 1120));
    // Checked after both kinds of refusal and before the good load, which replaces the face.
    EXPECT_EQ(dlg.committed.face, "Kept");
    ASSERT_TRUE(dlg.loadParams(good.data(), 1120));
    EXPECT_EQ(dlg.committed.face, "Face");
    // Any byte saveParams left unwritten would keep this filler and fail the comparison with the
    // whole block.
    std::vector<uint8_t> saved(1120, 0xEE);
    ASSERT_TRUE(dlg.saveParams(saved.data(), 1120));
    BlockFields shown;
    shown.show = 0;  // loaded as off, so stored as off
    EXPECT_EQ(saved, writeBlock(shown));
}

TEST(StringPropSize, PointsAndPixelsFollowEachOther) {
    struct Row {
        // The size outside the row's unit starts at 0, so the wanted value can only come from the
        // conversion.
        int32_t dpi, unit, tenths, pixels, wantTenths, wantPixels;
    };
    // Sizes worked by hand: pixels = dpi x tenths / 720, tenths = pixels x 720 / dpi, rounded.
    const Row rows[] = {
        {72, TextToolSettings::unitPoints, 120, 0, 120, 12},
        {72, TextToolSettings::unitPixels, 0, 24, 240, 24},
        {144, TextToolSettings::unitPoints, 120, 0, 120, 24},
        {300, TextToolSettings::unitPoints, 125, 0, 125, 52},  // 52.08
        {300, TextToolSettings::unitPixels, 0, 50, 120, 50},
        {96, TextToolSettings::unitPixels, 0, 13, 98, 13},  // 97.5 rounds up
        {600, TextToolSettings::unitPoints, 3, 0, 3, 3},    // 2.5 rounds up
    };
    for (const Row& r : rows) {
        TextToolSettings s;
        s.unit = r.unit;
        s.tenths = r.tenths;
        s.pixels = r.pixels;
        // The unit decides the direction: the size in use stays as given and the other is worked
        // out from it. At 300 dpi, 50 pixels give 50 x 720 / 300 = 120 tenths.
        s.setResolution(r.dpi);
        EXPECT_EQ(s.tenths, r.wantTenths) << r.dpi << " " << r.unit;
        EXPECT_EQ(s.pixels, r.wantPixels) << r.dpi << " " << r.unit;
    }
    // 8 and 2000 pixels at 300 dpi: 1.9 and 480.0 points.
    EXPECT_EQ(TextToolSettings::minTenths(300), 19);
    // The limits in tenths shrink as the resolution grows, since they stand for fixed pixel
    // counts: 2000 x 720 / 300 = 4800, but 20000 at 72 dpi.
    EXPECT_EQ(TextToolSettings::maxTenths(300), 4800);
    EXPECT_EQ(TextToolSettings::minTenths(72), 80);
    EXPECT_EQ(TextToolSettings::maxTenths(72), 20000);
}

TEST(StringPropSize, SpacingsInPixelsRoundHalfAwayFromZero) {
    struct Row {
        int32_t pixels, percent, want;
    };
    // The halves are the telling rows: 10 % of 25 is 2.5 and gives 3, and 50 % of 13 is 6.5 and
    // gives 7. Their negatives must give -3 and -7, where adding a half and rounding down would
    // give -2 and -6.
    const Row rows[] = {{12, 0, 0},    {12, 50, 6},       {25, 10, 3}, {25, -10, -3},
                        {15, -20, -3}, {2000, 200, 4000}, {13, 50, 7}, {13, -50, -7}};
    for (const Row& r : rows) {
        TextToolSettings s;
        s.pixels = r.pixels;
        s.lineSpacing = r.percent;
        // The opposite percentage goes into the other spacing, so each row checks both signs at
        // once.
        s.charSpacing = -r.percent;
        // Works from the pixels, which must therefore be set first.
        s.completeSpacings();
        EXPECT_EQ(s.lineSpacingPixels, r.want) << r.pixels << " " << r.percent;
        EXPECT_EQ(s.charSpacingPixels, -r.want) << r.pixels << " " << r.percent;
    }
}

}  // namespace
