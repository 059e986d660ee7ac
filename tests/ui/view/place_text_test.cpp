// The text tool's placement after OK: the drawn pixels are the chosen colour (or its blend at the
// opacity) inside the measured box and nothing changes outside it; sizes in points and pixels
// that name the same pixel height place the same; the box is what the rasteriser measures with
// the spacings worked out here; an empty or invisible text places nothing and records nothing;
// an oversized box is refused; the new-layer target undoes with its layer in one step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/text/text_raster.h"
#include "platform/host/glyph_outline.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/dialogs/text/string_prop_fonts.h"
#include "ui/view/view_place_text.h"

namespace {

constexpr uint16_t kPlaceWhite = 0xFFFF;
constexpr TextColour kPlaceRed{0xFFFF, 0, 0};
constexpr uint8_t kPlaceShiftJis = 128;

// A white document of one opaque layer directly under the root, with an engine aimed at it.
struct PlaceTextDoc {
    // The white 16-bit layer makes any drawn pixel stand out, because the text colours used here
    // differ from white in green and blue. The engine needs its target and both roots set before
    // place() is called; document and display share one root.
    explicit PlaceTextDoc(int32_t w = 120, int32_t h = 70) : root(w, h), engine(nullptr) {
        JQ::installTreeServices();
        viewtest::app();
        root.initDefaults();
        layer = new JQ::FBitmapRGB(w, h, 0, 16, true);
        JQ::PixVec white;
        for (int i = 0; i < 3; ++i) white.add(kPlaceWhite);
        layer->fill(white, 0);
        root.appendChild(layer, false);
        engine.target = layer;
        engine.documentRoot = &root;
        engine.displayRoot = &root;
    }
    // Goes through the same engine and state each time, so the float lands under engine.target and
    // the undo count can be read from state. The text stays a float until settle() is called.
    TextPlaceResult place(const TextToolSettings& s, int32_t x, int32_t y,
                          TextColour colour = kPlaceRed) {
        return placeToolText(engine, &state, s, kPlaceShiftJis, x, y, colour);
    }
    // The layer's colour after the float is merged into it.
    void settle() { engine.settleFloats(&state, true); }
    // Reads the layer's own planes and not its child float, so placed text shows here only after
    // settle().
    std::array<uint16_t, 3> pixel(int32_t x, int32_t y) const {
        return {layer->plane(0)->getPixel({x, y}), layer->plane(1)->getPixel({x, y}),
                layer->plane(2)->getPixel({x, y})};
    }
    // Members are destroyed in reverse order, so the engine, which points into this tree, goes
    // before the root does. Keep the root declared first.
    JQ::FBitmapRoot root;
    JQ::FBitmap* layer = nullptr;
    UZudPinsel engine;
    viewtest::ViewDocState state;
};

// Size in pixels at 72 dpi. completeSpacings() comes last because the spacings depend on the pixel
// size; a test that changes a spacing percent afterwards has to call it again.
TextToolSettings placeSettings(const char* text, int32_t pixels) {
    TextToolSettings s = TextToolSettings::viewDefaults();
    s.text = text;
    s.unit = TextToolSettings::unitPixels;
    s.pixels = pixels;
    s.setResolution(72);
    s.completeSpacings();
    return s;
}

TEST(PlaceText, ChangedPixelsAreTheColourOrItsBlendInsideTheBoxOnly) {
    struct Row {
        int32_t opacity;
        uint16_t other;  // green and blue of a drawn pixel: white less the opacity's share
    };
    // 50 %: the layer opacity 50 x 65535 / 100 = 32767 over white leaves 65535 - 32767.
    const Row rows[] = {{100, 0}, {50, 32768}};
    for (const Row& r : rows) {
        PlaceTextDoc doc;
        TextToolSettings s = placeSettings("Ab\r\ncd", 20);
        s.opacity = r.opacity;
        const TextPlaceResult placed = doc.place(s, 10, 5);
        ASSERT_EQ(placed.outcome, TextPlaceOutcome::placed) << r.opacity;
        // Without this merge every pixel would still read white and the loop would find nothing
        // changed.
        doc.settle();
        int changed = 0;
        for (int32_t y = 0; y < doc.root.height; ++y) {
            for (int32_t x = 0; x < doc.root.width; ++x) {
                const auto p = doc.pixel(x, y);
                if (p == std::array<uint16_t, 3>{kPlaceWhite, kPlaceWhite, kPlaceWhite}) continue;
                ++changed;
                // Left and top belong to the box, right and bottom do not: a pixel at x ==
                // box.right counts as outside.
                const bool inside = x >= placed.box.left && x < placed.box.right &&
                                    y >= placed.box.top && y < placed.box.bottom;
                ASSERT_TRUE(inside) << x << "," << y;
                // Red is full both in the text colour and in the white below, so it must stay
                // 0xFFFF at either opacity; only green and blue can show the blend.
                ASSERT_EQ(p[0], kPlaceWhite) << x << "," << y;
                // The tolerance is for rounding only. A half-covered edge pixel at 100 % would
                // read near 32768 instead of 0, so this also demands glyphs without smoothed
                // edges.
                ASSERT_NEAR(p[1], r.other, 1) << x << "," << y << " opacity " << r.opacity;
                ASSERT_NEAR(p[2], r.other, 1) << x << "," << y << " opacity " << r.opacity;
            }
        }
        // Guards against an empty pass: with no pixel drawn, the checks in the loop would never
        // run.
        EXPECT_GT(changed, 40) << r.opacity;
    }
}

TEST(PlaceText, TwelvePointsAt144DpiPlaceWhat24PixelsAt72DpiPlace) {
    PlaceTextDoc byPixels, byPoints;
    const TextToolSettings px = placeSettings("Qg", 24);
    TextToolSettings pt = TextToolSettings::viewDefaults();
    pt.text = "Qg";
    // Tenths of a point: 120 is 12 points, and 12 x 144 / 72 = 24 pixels, the height given
    // directly to the other document.
    pt.tenths = 120;
    pt.unit = TextToolSettings::unitPoints;
    pt.setResolution(144);
    pt.completeSpacings();
    // Checked before placing, so a wrong point conversion is reported as such and not as a
    // difference in pixels.
    ASSERT_EQ(pt.pixels, 24);
    const TextPlaceResult a = byPixels.place(px, 7, 3);
    const TextPlaceResult b = byPoints.place(pt, 7, 3);
    ASSERT_EQ(a.outcome, TextPlaceOutcome::placed);
    ASSERT_EQ(b.outcome, TextPlaceOutcome::placed);
    EXPECT_EQ(a.box, b.box);
    byPixels.settle();
    byPoints.settle();
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 120; ++x)
            ASSERT_EQ(byPixels.pixel(x, y), byPoints.pixel(x, y)) << x << "," << y;
}

TEST(PlaceText, BoxIsTheMeasureWithSpacingsInPixelsFromThePercents) {
    struct Row {
        int32_t pixels, linePercent, charPercent, alignment, lineWant, charWant;
    };
    // Worked by hand: 20 x 50 % = 10, 20 x 25 % = 5; 30 x -20 % = -6, 30 x 110 % = 33.
    const Row rows[] = {{20, 50, 25, 0, 10, 5}, {30, -20, 110, 1, -6, 33}, {20, 50, 25, 4, 10, 5}};
    for (const Row& r : rows) {
        PlaceTextDoc doc(300, 300);
        TextToolSettings s = placeSettings("Ab\r\nxyz", r.pixels);
        s.lineSpacing = r.linePercent;
        s.charSpacing = r.charPercent;
        s.alignment = r.alignment;
        // placeSettings() has already worked out spacings from the default percents; this second
        // call brings them in line with the row's percents.
        s.completeSpacings();
        const TextPlaceResult placed = doc.place(s, 40, 30);
        ASSERT_EQ(placed.outcome, TextPlaceOutcome::placed);

        std::string face = s.face;
        auto font = JQ::GlyphFont::create(face.c_str(), -r.pixels, false, 1);
        ASSERT_TRUE(font);
        TextRaster raster;
        // An empty frame at the point given to place(), so the measured box starts from the same
        // origin.
        raster.frame = {40, 30, 40, 30};
        // Taken from the row's hand-worked pixels and not from the settings, so a mistake in the
        // percent conversion gives two different boxes instead of being repeated on both sides.
        raster.lineSpacing = r.lineWant;
        raster.charSpacing = r.charWant;
        raster.layout = r.alignment;
        raster.setText("Ab\r\nxyz");
        TextRasterRect want;
        ASSERT_TRUE(raster.measure(*font, &want));
        EXPECT_EQ(placed.box, want) << r.pixels << " " << r.alignment;
    }
}

TEST(PlaceText, NothingPlacedNorRecordedForEmptyOrInvisibleText) {
    // The first has no characters at all; the second has characters that draw no pixel. Both must
    // end in the same outcome.
    for (const char* text : {"", "   "}) {
        PlaceTextDoc doc;
        const int32_t before = doc.state.undo.undoCount();
        const TextPlaceResult placed = doc.place(placeSettings(text, 20), 5, 5);
        EXPECT_EQ(placed.outcome, TextPlaceOutcome::nothing) << '"' << text << '"';
        EXPECT_EQ(doc.state.undo.undoCount(), before) << '"' << text << '"';
        // A float would be a child of the layer, and a new layer would be a second child of the
        // root, so these two counts cover both ways of leaving something behind.
        EXPECT_EQ(doc.layer->childCount(), 0) << '"' << text << '"';
        EXPECT_EQ(doc.root.childCount(), 1);
    }
}

TEST(PlaceText, BoxTooLargeForALayerIsRefusedPlacingNothing) {
    PlaceTextDoc doc;
    // 60 characters of 2000 pixels with 200 % spacing: more than 300000 x 2000 pixels.
    TextToolSettings s = placeSettings(std::string(60, 'W').c_str(), 2000);
    // 200 % of 2000 is 4000 pixels per character, so the gaps between 60 characters alone take 59
    // x 4000 = 236000 pixels of width.
    s.charSpacing = 200;
    s.completeSpacings();
    const TextPlaceResult placed = doc.place(s, 0, 0);
    EXPECT_EQ(placed.outcome, TextPlaceOutcome::noMemory);
    // The box is reported even on refusal, which lets the test prove that the size was the cause.
    // The width is widened to 64 bits first so that the product cannot overflow.
    EXPECT_GT(int64_t{placed.box.right - placed.box.left} * (placed.box.bottom - placed.box.top),
              kTextLayerMaxPixels);
    EXPECT_EQ(doc.state.undo.undoCount(), 0);
    EXPECT_EQ(doc.layer->childCount(), 0);
}

TEST(PlaceText, CurrentLayerTargetGetsTheTextAsItsFloat) {
    PlaceTextDoc doc;
    const TextPlaceResult placed = doc.place(placeSettings("T", 30), 20, 10);
    ASSERT_EQ(placed.outcome, TextPlaceOutcome::placed);
    ASSERT_EQ(doc.layer->childCount(), 1);
    const JQ::FBitmap* f = doc.layer->child(0);
    // The float holds the drawn pixels only, inside the box.
    EXPECT_GE(f->offset.x, placed.box.left);
    EXPECT_GE(f->offset.y, placed.box.top);
    // One pixel of slack is allowed at the right and bottom edges; the left and top edges get
    // none.
    EXPECT_LE(f->offset.x + f->width, placed.box.right + 1);
    EXPECT_LE(f->offset.y + f->height, placed.box.bottom + 1);
    // Strictly narrower, so a float that merely copied the whole measured box would fail.
    EXPECT_LT(f->width, placed.box.right - placed.box.left);
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
    EXPECT_EQ(doc.root.childCount(), 1);
}

TEST(PlaceText, NewLayerTargetUndoesWithItsLayerInOneStep) {
    PlaceTextDoc doc;
    TextToolSettings s = placeSettings("T", 30);
    s.destination = TextToolSettings::toNewLayer;
    const TextPlaceResult placed = doc.place(s, 20, 10);
    ASSERT_EQ(placed.outcome, TextPlaceOutcome::placed);
    ASSERT_EQ(doc.root.childCount(), 2);
    // The new layer comes after the original one, which keeps index 0.
    JQ::FBitmap* added = doc.root.child(1);
    EXPECT_STREQ(added->name.c_str(), "新規ﾚｲﾔ");
    // The engine's target moves to the new layer, and the float hangs under that layer and not
    // under the old one.
    EXPECT_EQ(doc.engine.target, added);
    EXPECT_EQ(added->childCount(), 1);
    EXPECT_EQ(doc.layer->childCount(), 0);
    // Adding the layer and adding its float are two changes to the tree but must be recorded as
    // one step, so the single undo below takes both away. The added pointer is not used after that
    // undo.
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
    doc.state.undo.undo();
    EXPECT_EQ(doc.state.undo.undoCount(), 0);
    EXPECT_EQ(doc.root.childCount(), 1);
    EXPECT_EQ(doc.root.child(0), doc.layer);
}

TEST(PlaceText, NewLayerOfACmykDocumentIsCmykInItsDepth) {
    JQ::installTreeServices();
    viewtest::app();
    // Set up by hand because PlaceTextDoc always builds a 16-bit RGB layer.
    ZudDocImageState state;
    state.info.colorMode = 1;  // CMYK
    state.info.bitsPerChannel = 8;
    JQ::FBitmapRoot root(60, 40);
    root.initDefaults();
    // release() gives up the smart pointer's ownership, since the tree takes a plain pointer.
    JQ::FBitmap* layer = createCmykLayer(60, 40, true, false, 8).release();
    root.appendChild(layer, false);
    UZudPinsel engine(nullptr);
    engine.target = layer;
    engine.documentRoot = &root;
    engine.displayRoot = &root;
    TextToolSettings s = placeSettings("T", 30);
    s.destination = TextToolSettings::toNewLayer;
    ASSERT_EQ(placeToolText(engine, &state, s, kPlaceShiftJis, 10, 5, kPlaceRed).outcome,
              TextPlaceOutcome::placed);
    ASSERT_EQ(root.childCount(), 2);
    const JQ::FBitmap* added = root.child(1);
    EXPECT_STREQ(added->name.c_str(), "新規ﾚｲﾔ");
    // The layer's class is what tells CMYK from RGB here; the name is the same in both kinds of
    // document.
    EXPECT_NE(dynamic_cast<const JQ::FBitmapCMYK*>(added), nullptr);
    EXPECT_EQ(added->sampleBits(0), 8);
}

TEST(PlaceText, VerticalShiftJisFacesAskForTheVerticalVariant) {
    struct Row {
        int32_t alignment;
        uint8_t charSet;
        const char* want;
    };
    // The "@" prefix is the Windows way to name a font's vertical variant. It needs both
    // conditions: alignment 3 to 5 and character set 128. Alignment 2 with 128, or alignment 3
    // with character set 0, keeps the plain name.
    const Row rows[] = {{3, 128, "@Face"}, {4, 128, "@Face"}, {5, 128, "@Face"}, {2, 128, "Face"},
                        {0, 128, "Face"},  {3, 0, "Face"},    {5, 1, "Face"}};
    for (const Row& r : rows) {
        TextToolSettings s;
        s.face = "Face";
        s.alignment = r.alignment;
        EXPECT_EQ(stringPropRasterFace(s, r.charSet), r.want) << r.alignment << " " << r.charSet;
    }
}

}  // namespace
