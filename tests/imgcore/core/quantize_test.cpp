// The palette builder: octree order and reduction, the fixed palettes, the reserve.
#include <gtest/gtest.h>

#include "imgcore/core/quantize_filter.h"
#include "imgcore/core/quantize_methods.h"
#include "resample_test_source.h"

namespace {

// Runs the palette builder over an image and answers the record.
QuantizeInfo_t quantize(MemSource<RGB32_t>& src, int method, int colours, int transparent = 0,
                        COLOR_t background = COLOR_t()) {
    // The record carries input as well as results: method, colours and transparentPixels are
    // filled in before the stage runs. The transparent count is the caller's figure, so a test can
    // ask for a reserved entry even when its image has no transparent pixel.
    QuantizeInfo_t rec;
    rec.method = method;
    rec.colours = colours;
    rec.transparentPixels = transparent;
    PixCaps_t caps;
    Progress_t progress;
    auto stage = makeQuantizeFilter(caps, src.info, src.link(), progress, method, background, &rec);
    // The empty link passed to run is no pixel target; the stage reads through src.link() and
    // leaves its result in rec, which is why rec must stay alive until run returns.
    EXPECT_EQ(stage->run(PixLink_t{}, PATH_RGB32), 1);
    return rec;
}

// Copies just the first count entries, so comparing the result checks the palette's length and its
// contents together, and slots beyond count play no part.
std::vector<RGB32_t> entries(const QuantizeInfo_t& rec) {
    return std::vector<RGB32_t>(rec.entries, rec.entries + rec.count);
}

TEST(Quantize, OctreeKeepsFewColoursInTreeOrder) {
    MemSource<RGB32_t> src(3, 2,
                           {bgra(255, 0, 0), bgra(0, 255, 0), bgra(0, 0, 255), bgra(0, 0, 255),
                            bgra(255, 0, 0), bgra(0, 255, 0)});
    // The six pixels hold three colours twice, and the repeats add no entries. At the top bit,
    // blue has the branch number 001, green 010 and red 100, so they come out as 1, 2, 4 although
    // red was added first.
    const QuantizeInfo_t rec = quantize(src, QUANT_OCTREE, 16);
    // By red bit, then green, then blue, from the top bit down.
    EXPECT_EQ(entries(rec),
              (std::vector<RGB32_t>{bgra(0, 0, 255), bgra(0, 255, 0), bgra(255, 0, 0)}));
    // transparentPixels was 0, so nothing is reserved and the index is -1.
    EXPECT_EQ(rec.transparentIndex, -1);
}

TEST(Quantize, OctreeMergesTheNodeAddedLastAtTheDeepestLevel) {
    // Two pairs of siblings; with three leaves allowed the second pair is merged.
    MemSource<RGB32_t> src(
        4, 1, {bgra(0, 0, 0), bgra(0, 0, 1), bgra(255, 255, 254), bgra(255, 255, 255)});
    // Each pair differs only in the lowest blue bit, so its two colours part at the deepest level.
    // Merging the second pair averages blue as (254 + 255) / 2 = 254 after truncation. Merging the
    // first pair instead would leave one black and two near-whites.
    const QuantizeInfo_t rec = quantize(src, QUANT_OCTREE, 3);
    EXPECT_EQ(entries(rec),
              (std::vector<RGB32_t>{bgra(0, 0, 0), bgra(0, 0, 1), bgra(255, 255, 254)}));
}

TEST(Quantize, OctreeAveragesWithinALeafAndCompositesPartialPixels) {
    // Half-transparent black over a white background counts as grey 127; alpha 0 is skipped.
    MemSource<RGB32_t> src(3, 1, {bgra(0, 0, 0, 128), bgra(10, 10, 10, 0), bgra(200, 0, 0)}, 1);
    // With alpha 128 the white background contributes 255 x 127 / 255 = 127 to each channel. The
    // pixel with alpha 0 adds no colour, and because transparentPixels is 0 no background entry is
    // added either, which leaves two entries.
    const QuantizeInfo_t rec = quantize(src, QUANT_OCTREE, 16);
    EXPECT_EQ(entries(rec), (std::vector<RGB32_t>{bgra(127, 127, 127), bgra(200, 0, 0)}));

    // A transparent background: partly transparent pixels count with their own colour.
    const QuantizeInfo_t own =
        quantize(src, QUANT_OCTREE, 16, 0, COLOR_t(RGB32_t{1, 1, 1, 0}, CMY32_t{}));
    // With a background of alpha 0 there is nothing to composite over, so the half-transparent
    // black stays 0 instead of becoming 127.
    EXPECT_EQ(own.entries[0], bgra(0, 0, 0));
}

TEST(Quantize, AllTransparentImage) {
    MemSource<RGB32_t> src(2, 1, {bgra(5, 5, 5, 0), bgra(6, 6, 6, 0)}, 1);
    // No pixel reaches the tree and nothing is reserved, so an empty palette is a valid outcome
    // that users of the record must allow for.
    EXPECT_EQ(quantize(src, QUANT_OCTREE, 16).count, 0);
    const QuantizeInfo_t rec =
        quantize(src, QUANT_OCTREE, 16, 2, COLOR_t(RGB32_t{10, 20, 30, 255}, CMY32_t{}));
    // With two transparent pixels declared, the background becomes the sole entry, at index 0.
    // RGB32_t braces list blue, green, red, alpha, unlike bgra(), which takes red first.
    EXPECT_EQ(entries(rec), (std::vector<RGB32_t>{RGB32_t{10, 20, 30, 255}}));
    EXPECT_EQ(rec.transparentIndex, 0);
}

// The web palette is a 6 x 6 x 6 cube with steps of 51, where red varies fastest: index = r + 6g +
// 36b. The source pixel (1, 2, 3) has no influence on it.
TEST(Quantize, WebPalette) {
    MemSource<RGB32_t> src(1, 1, {bgra(1, 2, 3)});
    QuantizeInfo_t rec = quantize(src, QUANT_WEB, 216);
    ASSERT_EQ(rec.count, 216);
    EXPECT_EQ(rec.entries[0], bgra(0, 0, 0));
    EXPECT_EQ(rec.entries[5], bgra(255, 0, 0));
    EXPECT_EQ(rec.entries[30], bgra(0, 255, 0));
    EXPECT_EQ(rec.entries[180], bgra(0, 0, 255));
    EXPECT_EQ(rec.entries[215], bgra(255, 255, 255));
    // Steps 1, 2 and 3 give index 1 + 12 + 108 = 121 and the colour (51, 102, 153), which catches
    // any swap of the channel weights.
    EXPECT_EQ(rec.entries[1 + 6 * 2 + 36 * 3], bgra(51, 102, 153));

    // The reserve is appended after the cube instead of replacing one of its colours, so count
    // goes one past the 216 requested.
    rec = quantize(src, QUANT_WEB, 216, 1, COLOR_t(RGB32_t{7, 8, 9, 255}, CMY32_t{}));
    EXPECT_EQ(rec.count, 217);
    EXPECT_EQ(rec.entries[216], (RGB32_t{7, 8, 9, 255}));
    EXPECT_EQ(rec.transparentIndex, 216);
}

TEST(Quantize, WindowsPaletteSurroundsTheOctreeColours) {
    std::vector<RGB32_t> px;
    // Red repeats after 256 pixels, but green then changes from 0 to 100, so the 300 colours are
    // distinct. That is more than the 236 free slots, and the tree has to reduce.
    for (int i = 0; i < 300; ++i) px.push_back(bgra(i % 256, i / 256 * 100, (i * 7) % 256));
    MemSource<RGB32_t> src(300, 1, px);
    const QuantizeInfo_t rec = quantize(src, QUANT_WINDOWS, 256);
    ASSERT_EQ(rec.count, 256);
    EXPECT_EQ(rec.entries[0], bgra(0, 0, 0));
    EXPECT_EQ(rec.entries[8], bgra(192, 220, 192));
    EXPECT_EQ(rec.entries[9], bgra(166, 202, 240));
    EXPECT_EQ(rec.entries[246], bgra(255, 251, 240));
    EXPECT_EQ(rec.entries[247], bgra(160, 160, 164));
    EXPECT_EQ(rec.entries[255], bgra(255, 255, 255));
    EXPECT_EQ(rec.transparentIndex, -1);
    Octree tree(kWindowsOctreeColours);  // the 236 between them
    // The expected colours come from a second Octree fed in the same pixel order, since the order
    // of adding decides which nodes merge. This part therefore checks the feeding and the
    // placement at 10..245, not the reduction itself.
    for (const RGB32_t& p : px) tree.add(p.r, p.g, p.b);
    RGB32_t made[256];
    ASSERT_EQ(tree.palette(made, 256), 236);
    EXPECT_EQ(std::vector<RGB32_t>(rec.entries + 10, rec.entries + 246),
              std::vector<RGB32_t>(made, made + 236));

    // Three colours with a reserve: octree entries at 10..12, the background at 13.
    MemSource<RGB32_t> few(3, 1, {bgra(255, 0, 0), bgra(0, 255, 0), bgra(0, 0, 0, 0)}, 1);
    QuantizeInfo_t r2 =
        quantize(few, QUANT_WINDOWS, 256, 1, COLOR_t(RGB32_t{1, 2, 3, 255}, CMY32_t{}));
    // The pixel with alpha 0 adds no colour, so the tree yields two entries: green at 10, because
    // its red bit is clear, and red at 11. The background follows straight after them at 12, not
    // at the end of the free range.
    EXPECT_EQ(r2.entries[10], bgra(0, 255, 0));
    EXPECT_EQ(r2.entries[11], bgra(255, 0, 0));
    EXPECT_EQ(r2.entries[12], (RGB32_t{1, 2, 3, 255}));
    EXPECT_EQ(r2.entries[13], (RGB32_t{0xFF, 0xFF, 0xFF, 0xFF}));  // untouched
    EXPECT_EQ(r2.transparentIndex, 12);
}

TEST(Quantize, GreyRamps) {
    MemSource<RGB32_t> src(1, 1, {bgra(1, 2, 3)});
    QuantizeInfo_t rec = quantize(src, QUANT_GREY, 256);
    ASSERT_EQ(rec.count, 256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(rec.entries[i], bgra(i, i, i));

    // With a reserve: 255 greys in steps of 255/254 and the background's grey at 255.
    rec = quantize(src, QUANT_GREY, 256, 1, COLOR_t(RGB32_t{0, 0, 255, 255}, CMY32_t{}));
    ASSERT_EQ(rec.count, 256);
    // Entry i is i x 255 / 254 with the fraction dropped: 127 gives 127.5 and stays 127, 128 gives
    // 128.5 and stays 128, and 254 reaches 255. The ramp thus still ends in full white although it
    // has one grey fewer.
    EXPECT_EQ(rec.entries[1], bgra(1, 1, 1));
    EXPECT_EQ(rec.entries[127], bgra(127, 127, 127));
    EXPECT_EQ(rec.entries[128], bgra(128, 128, 128));
    EXPECT_EQ(rec.entries[254], bgra(255, 255, 255));
    EXPECT_EQ(rec.entries[255], bgra(77, 77, 77));  // luminance of pure red
    EXPECT_EQ(rec.transparentIndex, 255);

    // With two colours a reserve would leave a single grey, so black and white both stay and the
    // transparent index points at black.
    rec = quantize(src, QUANT_GREY, 2, 1);
    EXPECT_EQ(entries(rec), (std::vector<RGB32_t>{bgra(0, 0, 0), bgra(255, 255, 255)}));
    EXPECT_EQ(rec.transparentIndex, 0);
}

// Black and white and the caller's palette name a transparent index only when some pixel is
// transparent.
TEST(Quantize, MonoAndKeepReportTransparencyOnlyWhenThereIsSome) {
    MemSource<RGB32_t> src(1, 1, {bgra(1, 2, 3)});
    QuantizeInfo_t mono = quantize(src, QUANT_MONO, 2);
    EXPECT_EQ(entries(mono), (std::vector<RGB32_t>{bgra(0, 0, 0), bgra(255, 255, 255)}));
    EXPECT_EQ(mono.transparentIndex, -1);
    // Any count above zero has the same effect here: the palette gains no entry and transparent
    // pixels share index 0.
    EXPECT_EQ(quantize(src, QUANT_MONO, 2, 3).transparentIndex, 0);

    // For QUANT_KEEP the caller supplies count and entries beforehand. The stage must leave them
    // as they are and set just the transparent index.
    QuantizeInfo_t keep;
    keep.method = QUANT_KEEP;
    keep.count = 3;
    keep.entries[2] = bgra(9, 9, 9);
    PixCaps_t caps;
    Progress_t progress;
    auto stage =
        makeQuantizeFilter(caps, src.info, src.link(), progress, QUANT_KEEP, COLOR_t(), &keep);
    stage->run(PixLink_t{}, PATH_RGB32);
    EXPECT_EQ(keep.count, 3);
    EXPECT_EQ(keep.entries[2], bgra(9, 9, 9));
    EXPECT_EQ(keep.transparentIndex, -1);
    // The same stage runs a second time after the record has changed, so transparentPixels must be
    // read during run and not remembered from construction.
    keep.transparentPixels = 1;
    stage->run(PixLink_t{}, PATH_RGB32);
    EXPECT_EQ(keep.transparentIndex, 0);
}

TEST(Quantize, ProgressCoversEveryRow) {
    MemSource<RGB32_t> src(1, 4, std::vector<RGB32_t>(4, bgra(1, 1, 1)));
    QuantizeInfo_t rec;
    PixCaps_t caps;
    Progress_t progress;
    // The total has to be set by the caller. With four rows counted against it, lastSent ends at
    // 100, and the list of rows shows one request per row from top to bottom.
    progress.total = 4;
    auto stage =
        makeQuantizeFilter(caps, src.info, src.link(), progress, QUANT_OCTREE, COLOR_t(), &rec);
    stage->run(PixLink_t{}, PATH_RGB32);
    EXPECT_EQ(progress.done, 4);
    EXPECT_EQ(progress.lastSent, 100);
    EXPECT_EQ(src.rowsAsked, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
