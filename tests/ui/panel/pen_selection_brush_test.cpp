// Registering the selection as a bitmap brush: the brush image against a reference built here
// (inverted, centred on a black square, grey mix), and the page's command around it.
#include <gtest/gtest.h>

#include <QMenu>
#include <array>
#include <vector>

#include "app/shell_seams.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "pen_page_support.h"
#include "ui/panel/pen/cp_pen_bitmap_box.h"
#include "ui/panel/pen/selection_brush.h"

namespace {

// 8-bit colour of a selection pixel: ink strokes and paper in a pattern that tells rows and
// columns apart.
std::array<uint8_t, 3> selectionInk(int x, int y) {
    if ((x + 2 * y) % 5 == 0) return {0, 0, 0};      // black ink
    if ((x * 3 + y) % 7 == 0) return {200, 40, 90};  // a colour
    return {255, 255, 255};                          // paper
}

std::unique_ptr<JQ::FBitmap> selectionOf(int w, int h) {
    auto s = std::make_unique<JQ::FBitmapRGB>(w, h, 0, 8, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto ink = selectionInk(x, y);
            for (int c = 0; c < 3; ++c)
                s->plane(c)->setPixel(IntPoint{x, y}, static_cast<uint16_t>(ink[c] * 257), false);
        }
    return s;
}

// The expected brush sample: the inverted 8-bit ink widened to 16 bits, mixed to grey with the
// weights 76, 151, 29; black (0) outside the selection's place on the square.
uint16_t expectedCoverage(int w, int h, int x, int y) {
    const int side = std::max(w, h);
    const int dx = (side - w) / 2, dy = (side - h) / 2;
    if (x < dx || y < dy || x >= dx + w || y >= dy + h) return 0;
    const auto ink = selectionInk(x - dx, y - dy);
    const uint32_t r = (255 - ink[0]) * 257u, g = (255 - ink[1]) * 257u, b = (255 - ink[2]) * 257u;
    return static_cast<uint16_t>((76 * r + 151 * g + 29 * b) >> 8);
}

TEST(PenSelectionBrush, ImageIsTheInvertedSelectionCentredOnABlackSquare) {
    ensureEngineServices();
    const struct {
        int w, h;
        const char* why;
    } cases[] = {{120, 30, "wide: rows 45 to 74 hold the selection"},
                 {30, 120, "tall: columns 45 to 74"},
                 {7, 7, "square: no margin"},
                 {65, 4, "one pixel past a 64 block, odd margin"},
                 {1, 1, "a single pixel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::unique_ptr<JQ::FBitmap> image = brushImageFromSelection(selectionOf(c.w, c.h));
        ASSERT_NE(image, nullptr);
        const int side = std::max(c.w, c.h);
        ASSERT_EQ(image->width, side);
        ASSERT_EQ(image->height, side);
        EXPECT_EQ(image->kind(), 7) << "a 16-bit plane";
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (image->getPixel(IntPoint{x, y}) != expectedCoverage(c.w, c.h, x, y) &&
                    wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": "
                                  << image->getPixel(IntPoint{x, y}) << " want "
                                  << expectedCoverage(c.w, c.h, x, y);
        EXPECT_EQ(wrong, 0);
    }
    // The 120 x 30 case at its borders: ink is full coverage, paper and margin none.
    EXPECT_EQ(expectedCoverage(120, 30, 0, 45), 65535);
    EXPECT_EQ(expectedCoverage(120, 30, 1, 45), 0);
    EXPECT_EQ(expectedCoverage(120, 30, 0, 44), 0);
    EXPECT_EQ(brushImageFromSelection(nullptr), nullptr);
}

// A selection whose inversion runs out of memory, as a huge one would.
struct OutOfMemorySelection : JQ::FBitmapRGB {
    OutOfMemorySelection() : JQ::FBitmapRGB(40, 20, 0, 8, true) {}
    void invert(int32_t) override { JQ::throwError(JQ::errMemory); }
};

struct SelectionPageFixture {
    SelectionPageFixture() {
        for (int i = 0; i < 7; ++i) {
            auto preset = JQ::DataBrushParaBase::create(3);
            preset->setStep(60);
            list.append(std::move(preset));
        }
        list.setCurrent(2);
        page.setHost(&host);
        page.setSelectionSource({.hasSelection = [this] { return selected != nullptr; },
                                 .copySelection = [this] { return selected(); }});
        page.attachBrush(brush.get(), &list);
        page.grid()->scrollToRow(1);
    }
    CountingPenHost host;
    CpPenBitmapBox page{nullptr};
    JQ::ArrayBrushParaBitmap list;
    std::unique_ptr<JQ::DataBrushParaBase> brush = JQ::DataBrushParaBase::create(3);
    std::function<std::unique_ptr<JQ::FBitmap>()> selected;
};

TEST(PenSelectionBrush, RegisterAppendsAPresetAndLeavesTheRestAlone) {
    ensureEngineServices();
    SelectionPageFixture f;
    EXPECT_FALSE(f.page.penCommandEnabled(kPenCmdRegisterSelection)) << "no selection";
    f.page.runPenCommand(kPenCmdRegisterSelection);
    EXPECT_EQ(f.list.count(), 7);

    f.selected = [] { return selectionOf(120, 30); };
    JQ::FBitmap* brushImage = f.brush->image();
    const int32_t topRow = f.list.topRow();
    ASSERT_TRUE(f.page.penCommandEnabled(kPenCmdRegisterSelection));
    f.page.runPenCommand(kPenCmdRegisterSelection);
    ASSERT_EQ(f.list.count(), 8);
    JQ::DataBrushParaBase* added = f.list.at(7);
    EXPECT_EQ(added->kind, 3);
    EXPECT_EQ(added->step(), 25);
    EXPECT_EQ(added->rotate(), 0);
    EXPECT_EQ(added->amplitudeWidth(), 0);
    EXPECT_EQ(added->amplitudeHeight(), 0);
    ASSERT_NE(added->image(), nullptr);
    EXPECT_EQ(added->image()->width, 120);
    EXPECT_EQ(added->image()->height, 120);
    EXPECT_EQ(added->image()->getPixel(IntPoint{0, 45}), 65535);
    EXPECT_EQ(added->image()->getPixel(IntPoint{0, 44}), 0);
    EXPECT_EQ(f.list.current(), 2) << "the current preset stays";
    EXPECT_EQ(f.list.topRow(), topRow) << "not scrolled to the new preset";
    EXPECT_EQ(f.page.grid()->rows(), 2);
    EXPECT_EQ(f.brush->image(), brushImage) << "the tool's brush stays";

    // Running out of memory while the image is built adds nothing.
    f.selected = [] { return std::make_unique<OutOfMemorySelection>(); };
    EXPECT_FALSE(f.page.registerSelection());
    EXPECT_EQ(f.list.count(), 8);
    // A selection the engine gives no pixels for: nothing either.
    f.selected = [] { return std::unique_ptr<JQ::FBitmap>(); };
    EXPECT_FALSE(f.page.registerSelection());
    EXPECT_EQ(f.list.count(), 8);
}

TEST(PenSelectionBrush, ProgramSourceWithoutADocumentGreysTheCommand) {
    CpPenBitmapBox page(nullptr);
    JQ::ArrayBrushParaBitmap list;
    auto brush = JQ::DataBrushParaBase::create(3);
    page.attachBrush(brush.get(), &list);
    EXPECT_FALSE(page.penCommandEnabled(kPenCmdRegisterSelection));
    EXPECT_FALSE(page.registerSelection());
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
