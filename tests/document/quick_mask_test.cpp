// The quick-mask switch: the selection moves into the quick-mask plane and is released, the
// plane comes back as the selection, and each switch is one undo step that restores the
// selection channel byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/prefs/zud_regist.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_root.h"

namespace {

// Builds a real 24 x 16 document with a stubbed host, then switches the quick mask on and off and
// compares planes, undo counts, paint target and rendered pixels. The selection is written
// straight into channel 0 of the root; setQuickMask(), undo() and redo() then have to carry it
// across. The host, the new-document request, the undo limit and the engine adapter are
// process-wide, so each must be set before OnNewDocument() and cleared once the test is done. The
// CMYK test lies outside the fixture and does this work itself.
constexpr int32_t kQuickW = 24;
constexpr int32_t kQuickH = 16;

class QuickMask : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureDocumentServices();
        // Read before setUndoLimit() overwrites it, so that TearDown() can give the old limit back
        // to later tests.
        savedLimit = undoLimit();
        setUndoLimit(int64_t{1} << 30);  // every step of the test stays in the ring
        docHost() = DocHost{};
        newDocumentRequest() = NewDocumentRequest{};
        docHost().engine = [] { return static_cast<JQ::Pinsel::Engine*>(&adapter()); };
        // Stands in for the dialog: it fills in the size and returns true, so OnNewDocument() runs
        // without a user. The sample arrays below count on exactly this size.
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s.width = kQuickW;
            s.height = kQuickH;
            return true;
        };
        ASSERT_TRUE(doc.OnNewDocument());
    }
    // Runs before the doc member is destroyed. The adapter is static and outlives the document, so
    // its pointers into the document's tree are cleared here.
    void TearDown() override {
        adapter().target = nullptr;
        adapter().displayRoot = nullptr;
        docHost() = DocHost{};
        setUndoLimit(savedLimit);
    }
    static UZudPinsel& adapter() {
        static UZudPinsel engine;
        return engine;
    }
    JQ::FBitmapRoot& root() { return *doc.state.root; }

    // Channel 0 holds a ramp inside the rectangle (partial values included), 0 elsewhere.
    void selectRamp(int32_t l, int32_t t, int32_t r, int32_t b) {
        // The new bitmap is handed to the root by replacePlane(), and the plane it displaces is
        // deleted here, so nothing else may keep a pointer to the old one.
        auto* channel = new JQ::FBitmap8Bit(kQuickW, kQuickH, 0);
        // Both bounds are inclusive. At (3, 2) the factor is 1 + 5 % 15 = 6, giving 0x6666; the
        // largest is 15, giving 0xFFFF. The factor is never 0, so each pixel inside differs from
        // the 0 outside.
        for (int32_t y = t; y <= b; ++y)
            for (int32_t x = l; x <= r; ++x)
                channel->setPixel({x, y}, static_cast<uint16_t>(0x1111 * (1 + (x + y) % 15)),
                                  false);
        // Without a selection channel there is no plane 0 to replace, so one is appended first.
        if (root().selectionChannels.count == 0) root().appendPlane();
        JQ::FBitmap* old = root().plane(0);
        root().replacePlane(0, channel);
        delete old;
    }

    // Every sample over the document's area, high bytes, 0 outside the bitmap.
    static std::vector<uint8_t> samples(JQ::FBitmap* plane) {
        std::vector<uint8_t> out;
        for (int32_t y = 0; y < kQuickH; ++y)
            for (int32_t x = 0; x < kQuickW; ++x) {
                // Document coordinates become plane coordinates by subtracting the plane's offset.
                // A null plane yields zeros as well, so the result has 384 entries in either case
                // and two planes with different bounds can be compared.
                const IntPoint p{x - (plane ? plane->offset.x : 0),
                                 y - (plane ? plane->offset.y : 0)};
                out.push_back(plane && plane->contains(p)
                                  ? static_cast<uint8_t>(plane->getPixel(p) >> 8)
                                  : 0);
            }
        return out;
    }
    // The ramp as selectRamp writes it, built here without the document.
    static std::vector<uint8_t> ramp(int32_t l, int32_t t, int32_t r, int32_t b) {
        std::vector<uint8_t> out(size_t(kQuickW * kQuickH), 0);
        // 0x11 * k is the high byte of 0x1111 * k, for example 0x66 for 0x6666, which is what
        // samples() keeps.
        for (int32_t y = t; y <= b; ++y)
            for (int32_t x = l; x <= r; ++x)
                out[size_t(y * kQuickW + x)] = static_cast<uint8_t>(0x11 * (1 + (x + y) % 15));
        return out;
    }

    int64_t savedLimit = 0;
    CZudDoc doc;
};

TEST_F(QuickMask, SwitchingOnMovesTheSelectionIntoThePlaneAsOneUndoStep) {
    selectRamp(3, 2, 12, 9);
    const std::vector<uint8_t> before = samples(root().plane(0));
    ASSERT_EQ(before, ramp(3, 2, 12, 9));
    // Counted after the selection is in place, so only the steps recorded by the switch show up in
    // the difference.
    const int32_t steps = doc.state.undo.undoCount();
    ZudDocImageState& s = doc.state;

    ASSERT_TRUE(s.setQuickMask(true));
    EXPECT_EQ(s.undo.undoCount(), steps + 1);  // the release and the switch are one step
    EXPECT_EQ(samples(s.quickMaskPlane()), before);
    // Holds for a null plane as well as for a plane of zeros, because samples() reads both as 0.
    EXPECT_EQ(samples(root().plane(0)), std::vector<uint8_t>(before.size(), 0));
    EXPECT_TRUE(s.quickMaskBitmap->visible);
    EXPECT_EQ(adapter().target, s.quickMaskPlane());

    s.undo.undo();
    EXPECT_FALSE(s.isQuickMask());
    // Undo only hides the quick-mask bitmap; the object must still exist, since it is dereferenced
    // here.
    EXPECT_FALSE(s.quickMaskBitmap->visible);
    EXPECT_EQ(samples(root().plane(0)), before);
    // Painting goes back to the first child of the image, so a stroke after the undo does not land
    // in the mask.
    EXPECT_EQ(adapter().target, s.image->child(0));

    s.undo.redo();
    EXPECT_TRUE(s.isQuickMask());
    EXPECT_EQ(samples(root().plane(0)), std::vector<uint8_t>(before.size(), 0));
}

TEST_F(QuickMask, WithoutASelectionThePlaneIsWhollySelected) {
    ZudDocImageState& s = doc.state;
    ASSERT_TRUE(s.setQuickMask(true));
    EXPECT_EQ(samples(s.quickMaskPlane()), std::vector<uint8_t>(size_t(kQuickW * kQuickH), 0xFF));
    EXPECT_FALSE(s.setQuickMask(true));  // already on: nothing changes, nothing recorded
}

TEST_F(QuickMask, SwitchingOffMakesThePlaneTheSelectionAndUndoesExactly) {
    ZudDocImageState& s = doc.state;
    ASSERT_TRUE(s.setQuickMask(true));
    // Painting into the quick mask: everything outside a ramp rectangle unselected.
    JQ::FBitmap& plane = *s.quickMaskPlane();
    // These are high bytes; multiplying by 0x101 below doubles them into 16-bit samples. At (5, 4)
    // the factor is 10, so 0xAA becomes 0xAAAA, and the shift in samples() returns 0xAA.
    const std::vector<uint8_t> want = ramp(5, 4, 20, 13);
    for (int32_t y = 0; y < kQuickH; ++y)
        for (int32_t x = 0; x < kQuickW; ++x)
            plane.setPixel({x, y}, static_cast<uint16_t>(want[size_t(y * kQuickW + x)] * 0x101),
                           false);
    // Taken after painting but before switching off: undo has to bring back this selection, not
    // the painted ramp.
    const std::vector<uint8_t> selectionBefore = samples(root().plane(0));
    const int32_t steps = s.undo.undoCount();

    ASSERT_TRUE(s.setQuickMask(false));
    EXPECT_EQ(s.undo.undoCount(), steps + 1);
    EXPECT_FALSE(s.isQuickMask());
    EXPECT_FALSE(s.quickMaskBitmap->visible);
    EXPECT_EQ(samples(root().plane(0)), want);
    EXPECT_EQ(adapter().target, s.image->child(0));

    s.undo.undo();
    EXPECT_TRUE(s.isQuickMask());
    EXPECT_EQ(samples(root().plane(0)), selectionBefore);
    EXPECT_EQ(adapter().target, s.quickMaskPlane());
    s.undo.redo();
    EXPECT_FALSE(s.isQuickMask());
    EXPECT_EQ(samples(root().plane(0)), want);
}

// The composite shows the quick mask: outside what was selected the white picture takes the
// quick-mask colour (red) at three quarters, inside it stays white; switched off, white again.
TEST_F(QuickMask, TheCompositeShowsTheMaskColourOutsideTheSelection) {
    // Renders afresh on each call, so the same point can be compared before and after a switch.
    // The tile starts at {0, 0} at scale 1, which makes x and y document pixels.
    auto composite = [&](int32_t x, int32_t y) {
        JQ::RgbTiles colour;
        JQ::PixBlk16 coverage;
        JQ::renderTile(root(), colour, coverage, {0, 0}, 1, 1.0f);
        return std::array<int, 3>{colour.r.getPix(x, y) >> 8, colour.g.getPix(x, y) >> 8,
                                  colour.b.getPix(x, y) >> 8};
    };
    ASSERT_EQ(composite(1, 1), (std::array<int, 3>{255, 255, 255}));
    auto* channel = new JQ::FBitmap8Bit(kQuickW, kQuickH, 0);
    // Fully selected from (3, 2) to (12, 9), so the probe at (5, 5) lies inside and the one at
    // (20, 14) outside.
    for (int32_t y = 2; y <= 9; ++y)
        for (int32_t x = 3; x <= 12; ++x) channel->setPixel({x, y}, 0xFFFF, false);
    if (root().selectionChannels.count == 0) root().appendPlane();
    JQ::FBitmap* old = root().plane(0);
    root().replacePlane(0, channel);
    delete old;

    const ColorSpec savedColour = getRegist().quickMaskColor;
    // Red is set for the switch alone. The old setting is back before composite() runs, so the
    // expected colour rests on what the switch picked up.
    getRegist().quickMaskColor = ColorSpec::rgb(65535, 0, 0);
    ASSERT_TRUE(doc.state.setQuickMask(true));
    getRegist().quickMaskColor = savedColour;
    const std::array<int, 3> outside = composite(20, 14), inside = composite(5, 5);
    // Red over white leaves the red channel at 255, while green and blue keep a quarter: 255 *
    // 0.25 = 63.75. The tolerance of 2 allows for rounding.
    EXPECT_EQ(outside[0], 255);
    EXPECT_NEAR(outside[1], 64, 2);
    EXPECT_NEAR(outside[2], 64, 2);
    EXPECT_EQ(inside, (std::array<int, 3>{255, 255, 255}));
    ASSERT_TRUE(doc.state.setQuickMask(false));
    EXPECT_EQ(composite(20, 14), (std::array<int, 3>{255, 255, 255}));
}

}  // namespace

namespace {

// A CMYK document shows the quick mask too: the red (in inks, magenta and yellow) over what is
// not selected.
TEST(QuickMaskCmyk, TheCompositeShowsTheMaskColourOutsideTheSelection) {
    ensureDocumentServices();
    // A CMYK composite is shown through the colour tables: the plain ones.
    JQ::ColorMatchTables plain;
    // The tables must be filled before initColorMatchTables() works on them.
    JQ::fillDefaultColorMatchTables(plain);
    JQ::cmm::initColorMatchTables(plain);
    docHost() = DocHost{};
    newDocumentRequest() = NewDocumentRequest{};
    // Being static, the engine can be used by the lambda without a capture, and it outlives the
    // local document.
    static UZudPinsel engine;
    docHost().engine = [] { return static_cast<JQ::Pinsel::Engine*>(&engine); };
    docHost().runNewDocDialog = [](NewDocSettings& s) {
        s.width = kQuickW;
        s.height = kQuickH;
        s.imageType = 2;
        return true;
    };
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    JQ::FBitmapRoot& root = *doc.state.root;
    // Confirms that image type 2 really gave an ink document; otherwise the test would only repeat
    // the RGB case.
    ASSERT_EQ(root.getChannelColors().colorKind(), 3);
    auto composite = [&](int32_t x, int32_t y) {
        JQ::RgbTiles colour;
        JQ::PixBlk16 coverage;
        JQ::renderTile(root, colour, coverage, {0, 0}, 1, 1.0f);
        return std::array<int, 3>{colour.r.getPix(x, y) >> 8, colour.g.getPix(x, y) >> 8,
                                  colour.b.getPix(x, y) >> 8};
    };
    // White is measured rather than assumed, as the way from inks through the tables need not end
    // at exactly 255.
    const std::array<int, 3> white = composite(1, 1);
    auto* channel = new JQ::FBitmap8Bit(kQuickW, kQuickH, 0);
    for (int32_t y = 2; y <= 9; ++y)
        for (int32_t x = 3; x <= 12; ++x) channel->setPixel({x, y}, 0xFFFF, false);
    if (root.selectionChannels.count == 0) root.appendPlane();
    JQ::FBitmap* old = root.plane(0);
    root.replacePlane(0, channel);
    delete old;
    const ColorSpec savedColour = getRegist().quickMaskColor;
    getRegist().quickMaskColor = ColorSpec::rgb(65535, 0, 0);
    ASSERT_TRUE(doc.state.setQuickMask(true));
    getRegist().quickMaskColor = savedColour;
    const std::array<int, 3> outside = composite(20, 14);
    EXPECT_NE(outside, white);
    // Only a clear lead of red over green is asked for, because the exact value depends on the
    // colour conversion.
    EXPECT_GT(outside[0], outside[1] + 100) << "reddish";
    EXPECT_EQ(composite(5, 5), white);
    // No TearDown() runs for this test, so the static engine lets go of the document here, before
    // doc is destroyed.
    engine.target = nullptr;
    engine.displayRoot = nullptr;
    docHost() = DocHost{};
}

}  // namespace
