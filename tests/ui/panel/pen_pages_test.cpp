// The soft, air, hard and line pages: typed and dragged values, picking, registering, deleting,
// scrolling, the menu and the preview after the presets were replaced.
#include "ui/panel/pen/cp_pen_tip_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "pen_page_support.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/panel/pen/cc_brush_view.h"

namespace {

using JQ::ArrayBrushParaBase;
using JQ::DataBrushParaBase;

// Tests read host.rebuilds after construction and compare against that number, so rebuilds counted
// while attaching do not matter.
template <class Page>
struct PageFixture {
    explicit PageFixture(int32_t kind, std::initializer_list<int32_t> diameters = {10, 20, 30})
        : list(JQ::createBrushList(kind)), brush(DataBrushParaBase::create(kind)) {
        fillPenList(*list, diameters);
        page.setHost(&host);
        page.attachBrush(brush.get(), list.get());
    }
    CountingPenHost host;
    Page page{nullptr};
    std::unique_ptr<ArrayBrushParaBase> list;
    std::unique_ptr<DataBrushParaBase> brush;
};

// Plays a drag by writing the position into the control and then sending the notification itself.
// The code chooses a move (kValueChanged) or the release (kEnd).
void sendSlider(QWidget& page, int id, int32_t position, uint32_t code) {
    auto* slider = penControl<FCustomSimpleSlider2>(page, id);
    ASSERT_NE(slider, nullptr) << id;
    slider->value[0] = position;
    slider->sendNotify(code);
}

template <class Page>
void checkDiameterRow(int32_t kind, int editId, int sliderId) {
    // Diameters are held to 1..500. Up to 100 the slider position equals the diameter; past that
    // each position is worth 10, so position 101 stores 110 and 140 stores 500. A typed 105 is
    // stored as it is, and the slider shows 100 because 105 has not reached the next position.
    const struct {
        const char* typed;
        int32_t slider;  // 0: typed into the edit
        int32_t stored, position;
    } cases[] = {{"600", 0, 500, 140},     {"105", 0, 105, 100},    {"0", 0, 1, 1},
                 {"-7", 0, 1, 1},          {"42", 0, 42, 42},       {nullptr, 101, 110, 101},
                 {nullptr, 140, 500, 140}, {nullptr, 100, 100, 100}};
    for (const auto& c : cases) {
        // Each case starts from a fresh preset of diameter 10, a value no case expects, so a
        // change that was not stored cannot pass.
        PageFixture<Page> f(kind);
        const int before = f.host.rebuilds;
        if (c.typed)
            penControl<QLineEdit>(f.page, editId)->setText(QString::fromLatin1(c.typed));
        else
            sendSlider(f.page, sliderId, c.slider, FCustomSimpleSlider::kEnd);
        EXPECT_EQ(f.list->at(0)->diameter(), c.stored) << kind << " " << (c.typed ? c.typed : "");
        EXPECT_EQ(f.brush->diameter(), c.stored);
        EXPECT_EQ(penControl<FCustomSimpleSlider2>(f.page, sliderId)->value[0], c.position);
        // One input gives one rebuild: when the page writes the matching slider or edit, that must
        // not come back as a second change.
        EXPECT_EQ(f.host.rebuilds, before + 1);
        if (!c.typed) {
            EXPECT_EQ(penControl<QLineEdit>(f.page, editId)->text(), QString::number(c.stored));
        }
    }
}

TEST(PenPages, DiameterEditsClampAndSlidersScale) {
    checkDiameterRow<CpPenBrushBox>(1, 2354, 2356);
    checkDiameterRow<CpPenAirBox>(2, 2905, 2904);
    checkDiameterRow<CpPenHardBox>(4, 2369, 2379);
    checkDiameterRow<CpPenLineBox>(5, 2384, 2386);
}

// Both densities start at 50, and text without a number counts as 0. The lower bound differs by
// page: air raises the 0 to 1, soft keeps it.
TEST(PenPages, LettersReadAsZeroThenClamp) {
    {
        PageFixture<CpPenAirBox> f(2);
        penControl<QLineEdit>(f.page, 2908)->setText("abc");
        EXPECT_EQ(f.list->at(0)->density(), 1);
        EXPECT_EQ(f.brush->density(), 1);
    }
    {
        PageFixture<CpPenBrushBox> f(1);
        penControl<QLineEdit>(f.page, 2363)->setText("abc");
        EXPECT_EQ(f.list->at(0)->density(), 0);
        EXPECT_EQ(penControl<FCustomSpin>(f.page, 2364)->value, 0);
    }
}

// A move stores the step in the preset and in the brush at once but leaves the tool alone; the
// release stores its own position, here 61 after 60, and rebuilds the tool once.
TEST(PenPages, StepSliderRebuildsOnlyAtRelease) {
    PageFixture<CpPenBrushBox> f(1);
    const int before = f.host.rebuilds;
    sendSlider(f.page, 2361, 60, FCustomSimpleSlider::kValueChanged);
    EXPECT_EQ(f.list->at(0)->step(), 60);
    EXPECT_EQ(f.brush->step(), 60);
    EXPECT_EQ(f.host.rebuilds, before);
    sendSlider(f.page, 2361, 61, FCustomSimpleSlider::kEnd);
    EXPECT_EQ(f.host.rebuilds, before + 1);
    EXPECT_EQ(penControl<QLineEdit>(f.page, 2015)->text(), "61");
}

TEST(PenPages, AttachingShowsTheCurrentPresetAndPickingCopiesIt) {
    PageFixture<CpPenBrushBox> f(1, {10, 20, 30});
    EXPECT_EQ(f.brush->diameter(), 10);
    EXPECT_EQ(penControl<QLineEdit>(f.page, 2354)->text(), "10");
    EXPECT_EQ(f.page.preview()->record(), f.list->at(0));
    const int before = f.host.rebuilds;
    // Cell 2 lies at x 73..106, y 3..34.
    QTest::mouseClick(f.page.grid(), Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(f.list->current(), 2);
    EXPECT_EQ(f.brush->diameter(), 30);
    EXPECT_EQ(penControl<QLineEdit>(f.page, 2354)->text(), "30");
    EXPECT_EQ(f.host.rebuilds, before + 1);
    // The current cell again, a gap and an empty cell change nothing.
    for (QPoint p : {QPoint(80, 10), QPoint(37, 10), QPoint(110, 50)})
        QTest::mouseClick(f.page.grid(), Qt::LeftButton, {}, p);
    // Cells are 34 wide at a distance of 35 from x 3, so x 37 is the one column between cell 0
    // (3..36) and cell 1. The point (110, 50) is in the second row, which three presets do not
    // reach.
    EXPECT_EQ(f.list->current(), 2);
    EXPECT_EQ(f.host.rebuilds, before + 1);
}

TEST(PenPages, RegisterCopiesThePageValuesOnly) {
    PageFixture<CpPenAirBox> f(2, {12});
    // These values are set on the preset after attaching, so the brush copy does not have them.
    // Finding 60 and 33 in the new preset shows they came from the list's current one, while step
    // 40 is left behind and the new preset has 25.
    f.list->at(0)->setStep(40);
    f.list->at(0)->setFlatness(60);
    f.list->at(0)->setAngle(33);
    f.page.runPenCommand(kPenCmdRegisterBrush);
    ASSERT_EQ(f.list->count(), 2);
    EXPECT_EQ(f.list->at(1)->step(), 25);
    EXPECT_EQ(f.list->at(1)->diameter(), 12);
    EXPECT_EQ(f.list->at(1)->flatness(), 60);
    EXPECT_EQ(f.list->at(1)->angle(), 33);
    EXPECT_EQ(f.list->current(), 0);
}

TEST(PenPages, DeleteTakesTheLastWithoutCurrentAndShowsTheWorkingRecord) {
    PageFixture<CpPenHardBox> f(4, {5, 6, 7});
    f.list->setCurrent(-1);
    f.page.runPenCommand(kPenCmdDeleteBrush);
    ASSERT_EQ(f.list->count(), 2);
    EXPECT_EQ(f.list->at(1)->diameter(), 6);
    f.list->setCurrent(0);
    f.page.runPenCommand(kPenCmdDeleteBrush);
    EXPECT_EQ(f.list->count(), 1);
    EXPECT_EQ(f.list->current(), -1);
    // The working record holds the deleted preset's values and is what the page shows.
    EXPECT_EQ(penControl<QLineEdit>(f.page, 2369)->text(), "5");
    EXPECT_EQ(f.page.preview()->record(), f.list->at(-1));
}

// The corners of a QRect are inclusive, hence the <= in both loops. The comparison needs an opaque
// alpha, which holds because callers convert the grab to RGB32.
bool cellIsWhite(const QImage& grab, QRect r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (grab.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

TEST(PenPages, FivePresetsScrollToTheSecondRow) {
    PageFixture<CpPenBrushBox> f(1, {1, 2, 3, 4, 24});
    CcPresetGrid& grid = *f.page.grid();
    auto* bar = penControl<QScrollBar>(f.page, 2351);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->minimum(), 0);
    // Four presets fill a row, so five make two. The last row may be scrolled to the top, so the
    // range ends at rows - 1 although the grid shows two rows at a time.
    EXPECT_EQ(bar->maximum(), 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.list->topRow(), 1);
    const QImage shown = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Preset 4 (diameter 24, density 50) in the first cell: black at its centre; the other seven
    // cells white.
    EXPECT_EQ(shown.pixel(3 + 16, 3 + 32 - 1 - 16), qRgb(0, 0, 0));
    for (int cell = 1; cell < 8; ++cell)
        EXPECT_TRUE(cellIsWhite(shown, grid.cellRect(cell))) << cell;
}

TEST(PenPages, EmptyListDrawsWhiteCellsAndTopRowFollowsShrinking) {
    PageFixture<CpPenLineBox> f(5, {});
    EXPECT_EQ(f.page.grid()->rows(), 0);
    EXPECT_FALSE(penControl<QScrollBar>(f.page, 2381)->isEnabled());
    const QImage shown = f.page.grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_TRUE(cellIsWhite(shown, f.page.grid()->cellRect(cell)));

    // Twelve presets make three rows with row 2 on top; eight removals leave four presets in one
    // row, so the top row must fall back to 0 and row 1 can no longer be scrolled to.
    PageFixture<CpPenHardBox> g(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(g.page.grid()->scrollToRow(2));
    for (int i = 0; i < 8; ++i) g.page.grid()->removePreset(-1);
    EXPECT_EQ(g.page.grid()->rows(), 1);
    EXPECT_EQ(g.list->topRow(), 0);
    EXPECT_FALSE(g.page.grid()->scrollToRow(1));
}

TEST(PenPages, ReplacePointsThePreviewAtTheNewPresets) {
    PageFixture<CpPenBrushBox> f(1, {10, 20});
    // Takes the place of reading a file: clear() drops the preset the preview points at, so the
    // page must aim it at the new first preset before renderClient draws.
    f.host.replace = [&] {
        f.list->clear();
        f.list->append(penPreset(1, 77));
        f.list->setCurrent(0);
        return true;
    };
    f.page.runPenCommand(kPenCmdReplaceSamples);
    EXPECT_EQ(f.page.preview()->record(), f.list->at(0));
    EXPECT_EQ(f.page.preview()->record()->diameter(), 77);
    f.page.preview()->renderClient();
    // The edits and the tool's brush keep their values until the next pick.
    EXPECT_EQ(f.brush->diameter(), 10);
    EXPECT_EQ(penControl<QLineEdit>(f.page, 2354)->text(), "10");
}

TEST(PenPages, RightClickOpensTheMenuAndRegisterAppends) {
    PageFixture<CpPenBrushBox> f(1, {10});
    f.page.show();
    bool seen = false;
    // Queued before the click, since it has to run while the menu is open. An action that is
    // missing, disabled or differently worded leaves seen false.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), "184");
        for (QAction* a : menu->actions())
            if (a->objectName() == "34862") {
                seen = a->text() == QString::fromUtf8("ﾌﾞﾗｼ登録") && a->isEnabled();
                a->trigger();
            }
        menu->close();
    });
    QTest::mouseClick(f.page.grid(), Qt::RightButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();  // the command runs once the menu has closed
    EXPECT_TRUE(seen);
    EXPECT_EQ(f.list->count(), 2);
}

}  // namespace
