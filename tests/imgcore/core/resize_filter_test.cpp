// The resize stage: forwarding, the row cache, alpha handling, failures and wide sums.
#include <gtest/gtest.h>

#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/resize_filter.h"
#include "resample_test_source.h"

namespace {

// What a resize stage needs besides its source. Locals are destroyed in reverse order, so a Chain
// declared ahead of the filter outlives it.
struct Chain {
    PixCaps_t caps;
    Progress_t progress;
};

TEST(ResizeFilter, EqualSizesForwardEveryCall) {
    MemSource<RGB32_t> src(2, 2, {bgra(1, 2, 3, 0), bgra(4, 5, 6), bgra(7, 8, 9), bgra(1, 1, 1)});
    Chain c;
    JQiFltResize rs(c.caps, sizedInfo(2, 2), src.link(), c.progress);
    RGB32_t row[2];
    int flags = 0;
    // The source declares no alpha and reports no flags itself, so ROW_OPAQUE must come from the
    // stage, even though the first pixel has alpha 0.
    EXPECT_EQ(rs.getPix(0, 0, 2, row, &flags), 2);
    EXPECT_EQ(row[0], bgra(1, 2, 3, 0));  // alpha untouched: nothing is resampled
    EXPECT_EQ(flags, ROW_OPAQUE);         // the upstream's alpha means nothing
    unsigned char bytes[2];
    // MemSource answers -1 to any layout but its own. Getting that value back shows that the stage
    // passes the call on without converting, and no line buffer is created for it.
    EXPECT_EQ(rs.getPix(0, 0, 4, 2, bytes, &flags), -1);  // the upstream's own answer
    EXPECT_FALSE(rs.hasLineBuffer());
}

TEST(ResizeFilter, ZeroCountIsForwardedWhenSizesDiffer) {
    MemSource<unsigned char> src(4, 4, std::vector<unsigned char>(16, 9));
    Chain c;
    JQiFltResize rs(c.caps, sizedInfo(2, 2), src.link(), c.progress);
    unsigned char b[1];
    // An empty request goes to the source even though the sizes differ. MemSource checks the
    // layout before the count, so bytes answer 0 and the RGB32_t form below answers -1. A stage
    // that returned 0 by itself would fail the second check.
    EXPECT_EQ(rs.getPix(0, 0, 2, 0, b, nullptr), 0);
    RGB32_t p[1];
    EXPECT_EQ(rs.getPix(0, 0, 0, p, nullptr), -1);  // a form the source does not answer
    EXPECT_FALSE(rs.hasLineBuffer());
}

TEST(ResizeFilter, GreyRowsAndKindReachTheSource) {
    MemSource<unsigned char> src(10, 1, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    Chain c;
    JQiFltResize rs(c.caps, sizedInfo(4, 1), src.link(), c.progress);
    unsigned char out[4];
    int flags = 0;
    // The numbers are those of the 10 -> 4 row in the kernel test, now drawn through the pixel
    // link. The bits value 2 must arrive at the source unchanged.
    EXPECT_EQ(rs.getPix(0, 0, 2, 4, out, &flags), 4);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 4),
              (std::vector<unsigned char>{15, 45, 65, 93}));
    EXPECT_EQ(flags, ROW_OPAQUE);
    EXPECT_EQ(src.lastBits, 2);
}

TEST(ResizeFilter, TransparentNeighbourLendsNoColour) {
    // Opaque red beside a fully transparent black pixel, widened to four.
    MemSource<RGB32_t> src(2, 1, {bgra(255, 0, 0), bgra(0, 0, 0, 0)}, 1);
    Chain c;
    JQiFltResize rs(c.caps, sizedInfo(4, 1), src.link(), c.progress);
    RGB32_t out[4];
    int flags = -1;
    ASSERT_EQ(rs.getPix(0, 0, 4, out, &flags), 4);
    // Where one neighbour has alpha 0, the other's colour stands in for it, so red stays 255 and
    // only alpha fades. Blending the raw colours would darken the edge towards black.
    EXPECT_EQ(out[0], bgra(255, 0, 0, 255));
    EXPECT_EQ(out[1], bgra(255, 0, 0, 169));  // 255 x 341 / 512
    EXPECT_EQ(out[2], bgra(255, 0, 0, 85));   // 255 x 171 / 512
    // The last position falls on the transparent pixel itself, with no visible neighbour to borrow
    // from, so the fill is white with alpha 0.
    EXPECT_EQ(out[3], (RGB32_t{0xFF, 0xFF, 0xFF, 0}));
    // The row is neither fully opaque nor fully transparent. Starting from -1 shows that the flags
    // are assigned, not merged into the old value.
    EXPECT_EQ(flags, 0);
}

TEST(ResizeFilter, RowFlagsOfResampledRows) {
    struct Case {
        int hasAlpha, alpha, flags;
        RGB32_t expected;
    };
    // The third case has alpha 0 in its pixels but hasAlpha 0, so the stored alpha is ignored:
    // colours are averaged as they are and the result is written with alpha 255.
    for (const Case& k : {Case{1, 255, ROW_OPAQUE, bgra(10, 20, 30, 255)},
                          Case{1, 0, ROW_TRANSPARENT, RGB32_t{0xFF, 0xFF, 0xFF, 0}},
                          Case{0, 0, ROW_OPAQUE, bgra(10, 20, 30, 255)}}) {
        MemSource<RGB32_t> src(4, 4, std::vector<RGB32_t>(16, bgra(10, 20, 30, k.alpha)),
                               k.hasAlpha);
        Chain c;
        JQiFltResize rs(c.caps, sizedInfo(2, 2), src.link(), c.progress);
        RGB32_t out[2];
        int flags = -1;
        ASSERT_EQ(rs.getPix(0, 1, 2, out, &flags), 2);
        EXPECT_EQ(flags, k.flags);
        EXPECT_EQ(out[1], k.expected);
    }
}

TEST(ResizeFilter, EachSourceRowIsFetchedOnceInOrder) {
    MemSource<unsigned char> src(3, 12, std::vector<unsigned char>(36, 1));
    Chain c;
    JQiFltResize rs(c.caps, sizedInfo(3, 5), src.link(), c.progress);  // 12 -> 5
    unsigned char out[3];
    // The output rows start at source positions 0, 2.4, 4.8, 7.2 and 9.6. Source rows 4, 7 and 9
    // therefore serve two output rows each and must be kept between calls. The last output row
    // would also need row 12, which is clamped to 11 and not fetched again.
    for (int y = 0; y < 5; ++y) ASSERT_EQ(rs.getPix(0, y, 2, 3, out, nullptr), 3);
    EXPECT_EQ(src.rowsAsked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(ResizeFilter, RefusedRowAnswersMinusOneAndKeepsTheBuffer) {
    MemSource<RGB32_t> src(4, 4, std::vector<RGB32_t>(16, bgra(1, 2, 3)));
    src.refuseRow = 2;
    Chain c;
    JQiFltResize rs(c.caps, sizedInfo(2, 2), src.link(), c.progress);
    RGB32_t out[2] = {bgra(9, 9, 9, 9), bgra(9, 9, 9, 9)};
    int flags = 77;
    // Output row 1 averages source rows 2 and 3, so the refusal of row 2 must reach the caller
    // before any pixel or flag is written.
    EXPECT_EQ(rs.getPix(0, 1, 2, out, &flags), -1);
    EXPECT_EQ(out[0], bgra(9, 9, 9, 9));
    EXPECT_EQ(flags, 77);
    // Row 0 needs source rows 0 and 1 only. The failed call must not leave cached state behind
    // that spoils a later request, even one further up.
    EXPECT_EQ(rs.getPix(0, 0, 2, out, &flags), 2);  // other rows still work
}

class CancelUI : public iUI {
  public:
    // Non-zero means carry on. A test sets goOn to 0 between two calls to cancel at a chosen
    // moment.
    int notCancelled() override { return goOn; }
    int goOn = 1;
};

TEST(ResizeFilter, CancelStopsTheNextRequestEvenFromCache) {
    MemSource<unsigned char> src(2, 2, {1, 2, 3, 4});
    Chain c;
    CancelUI ui;
    c.progress.ui = &ui;
    JQiFltResize rs(c.caps, sizedInfo(4, 4), src.link(), c.progress);
    unsigned char out[4];
    ASSERT_EQ(rs.getPix(0, 0, 2, 4, out, nullptr), 4);
    ui.goOn = 0;
    try {
        // Repeats the row just delivered, whose source data is already cached, so a cancel check
        // tied to fetching a source row would miss it. The cancellation arrives as an exception,
        // not as a return value of -1.
        rs.getPix(0, 0, 2, 4, out, nullptr);
        FAIL() << "no exception";
    } catch (const ImageLIB::Err& e) {
        EXPECT_EQ(e.xerr(), 1002);
    }
}

TEST(ResizeFilter, SetDstRect) {
    MemSource<unsigned char> src(8, 8, std::vector<unsigned char>(64, 50));
    Chain c;
    JQiFltResize rs(c.caps, sizedInfo(8, 8), src.link(), c.progress);
    EXPECT_EQ(rs.setDstRect(RECT{0, 0, 8, 8}), 1);
    EXPECT_EQ(rs.targetWidth(), 8);
    // The stage starts out at equal sizes and becomes a real reduction here. outInfo() must follow
    // the new rectangle, since later stages take their size from it.
    EXPECT_EQ(rs.setDstRect(RECT{0, 0, 4, 3}), 1);
    EXPECT_EQ(rs.outInfo().width, 4);
    EXPECT_EQ(rs.outInfo().height, 3);
    unsigned char out[4];
    EXPECT_EQ(rs.getPix(0, 2, 2, 4, out, nullptr), 4);
    EXPECT_EQ(out[3], 50);
    // The bottom edge is exclusive: a height of 3 leaves rows 0..2, and asking for row 3 answers
    // 0, not -1.
    EXPECT_EQ(rs.getPix(0, 3, 2, 4, out, nullptr), 0);  // past the new height: nothing
}

// A reduction of 300 full 16-bit samples to one: the sums pass 2^32 and must not wrap.
TEST(ResizeFilter, SixteenBitSumsDoNotOverflow) {
    // Each sample is weighted by 512, so the sum is 300 x 65535 x 512 = 10,066,176,000, more than
    // twice what 32 bits can hold.
    MemSource<unsigned short> words(300, 1, std::vector<unsigned short>(300, 0xFFFF));
    Chain c;
    JQiFltResize rw(c.caps, sizedInfo(1, 1), words.link(), c.progress);
    unsigned short w[1];
    ASSERT_EQ(rw.getPix(0, 0, 2, 1, w, nullptr), 1);
    EXPECT_EQ(w[0], 0xFFFF);

    // Runs the wide sums through the alpha path as well, with both axes reduced. On a flat image
    // the averages must return the exact input, down to the channel value of 1.
    MemSource<RGB64_t> rgb(2, 300, std::vector<RGB64_t>(600, RGB64_t{0xFFFF, 0x8000, 1, 0xFFFF}),
                           1);
    JQiFltResize r64(c.caps, sizedInfo(1, 1), rgb.link(), c.progress);
    RGB64_t p[1];
    int flags = 0;
    ASSERT_EQ(r64.getPix(0, 0, 1, p, &flags), 1);
    EXPECT_EQ(p[0], (RGB64_t{0xFFFF, 0x8000, 1, 0xFFFF}));
    EXPECT_EQ(flags, ROW_OPAQUE);
}

TEST(ResizeFilter, InkLayoutsFillTransparentAndForceAlphaInPlainMode) {
    MemSource<CMY40_t> clear(2, 1, std::vector<CMY40_t>(2, CMY40_t{1, 2, 3, 4, 0}), 1);
    Chain c;
    JQiFltResize r(c.caps, sizedInfo(3, 1), clear.link(), c.progress);
    CMY40_t out[3];
    ASSERT_EQ(r.getPix(0, 0, 3, out, nullptr), 3);
    // Transparent ink pixels get the same all-ones fill as RGB ones, with alpha 0, and not the 1,
    // 2, 3, 4 stored in the source.
    EXPECT_EQ(out[1], (CMY40_t{255, 255, 255, 255, 0}));

    MemSource<CMY80_t> plain(2, 1, std::vector<CMY80_t>(2, CMY80_t{100, 200, 300, 400, 5}), 0);
    JQiFltResize r80(c.caps, sizedInfo(3, 1), plain.link(), c.progress);
    CMY80_t o80[3];
    ASSERT_EQ(r80.getPix(0, 0, 3, o80, nullptr), 3);
    // Without declared alpha the stored 5 is replaced by the layout's full value, 0xFFFF for
    // 16-bit channels, while the inks keep their values.
    EXPECT_EQ(o80[2], (CMY80_t{100, 200, 300, 400, 0xFFFF}));
}

}  // namespace

namespace {

// Empty sources and targets move nothing and touch nothing.
TEST(ResizeFilter, DegenerateSizes) {
    struct Case {
        int sw, sh, tw, th;
    };
    // In each case the source and target sizes differ, so no call takes the forwarding path, where
    // MemSource would record a row. The answer is 0 rather than -1: an empty image counts as
    // nothing to deliver, not as a failure.
    for (const Case& k : {Case{0, 0, 3, 3}, Case{3, 0, 3, 3}, Case{3, 3, 0, 0}, Case{3, 3, 3, 0}}) {
        MemSource<RGB32_t> src(k.sw, k.sh, std::vector<RGB32_t>(static_cast<size_t>(k.sw * k.sh)));
        PixCaps_t caps;
        Progress_t progress;
        JQiFltResize rs(caps, sizedInfo(k.tw, k.th), src.link(), progress);
        RGB32_t out[3] = {bgra(1, 1, 1), bgra(1, 1, 1), bgra(1, 1, 1)};
        EXPECT_EQ(rs.getPix(0, 0, 3, out, nullptr), 0);
        EXPECT_EQ(out[0], bgra(1, 1, 1));
        EXPECT_TRUE(src.rowsAsked.empty());
    }
}

}  // namespace
