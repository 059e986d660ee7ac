// The pen box with the command panel's model: which page each tool shows, the layout rows and
// the flood page's settings per tool.
#include "ui/panel/boxes/cp_pen_box.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include "engine/pinsel/engine.h"
#include "pen_page_support.h"
#include "platform/controls/control_id.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/panel/pen/cp_pen_flood_box.h"
#include "ui/panel/pen/cp_pen_tip_page.h"

namespace {

// Stands in for the drawing engine. Each erase compositor handed over counts as one install, which
// is how the tests see that the tool was rebuilt.
struct PenPanelEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    int installs = 0;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override { ++installs; }
};

// Passes the panel's tool changes on to the pen box. The pointer is null until the fixture's
// constructor body runs, so a change reported before that is dropped.
struct ForwardingBoxes : JQ::CommandPanelBoxes {
    CpPenBox* box = nullptr;
    void penToolChanged(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) override {
        if (box) box->penToolChanged(brush, list);
    }
};

// Member order matters: the panel refers to engine, boxes and preferences, and the box refers to
// the panel, so each must be constructed after what it uses. The link back from boxes to box can
// only be set once both exist.
struct PenBoxFixture {
    PenBoxFixture() { boxes.box = &box; }
    PenPanelEngine engine;
    ForwardingBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel panel{engine, boxes, preferences};
    CpPenBox box{panel};
    // Tests name tools by their index in the panel, while selectTool takes an id.
    void select(int index) { panel.selectTool(panel.toolIdAt(index)); }
};

TEST(PenBox, EachToolShowsThePageOfItsBrushKind) {
    PenBoxFixture f;
    // The order goes back to pages shown earlier and passes through tools without a page: 843
    // comes up for 14, again for 21, and once more after 33 has shown none.
    const struct {
        int index;
        int page;  // dialog id, 0 for none
    } cases[] = {{0, 857}, {15, 636}, {1, 0},    {14, 843}, {16, 855}, {20, 844},
                 {8, 845}, {17, 857}, {21, 843}, {33, 0},   {5, 843}};
    for (const auto& c : cases) {
        f.select(c.index);
        QWidget* shown = f.box.shownPage();
        EXPECT_EQ(shown ? platform::controlIdOf(*shown) : 0, c.page) << c.index;
        int visible = 0;
        // isHidden() is asked instead of isVisible(), because a child of a window that is not on
        // screen is never visible. Counting over the kinds proves that the previous page was
        // hidden on each switch.
        for (int kind = 1; kind <= 7; ++kind)
            if (QWidget* p = f.box.pageOfKind(kind); p && !p->isHidden()) ++visible;
        EXPECT_EQ(visible, c.page ? 1 : 0) << c.index;
    }
}

TEST(PenBox, ToolsSharingABrushHandTheSameRecordAgain) {
    PenBoxFixture f;
    f.select(14);
    auto* soft = dynamic_cast<CpPenTipPage*>(f.box.pageOfKind(1));
    ASSERT_NE(soft, nullptr);
    // Compared by address below: tool 5 has to hand over the very record tool 14 did, not one with
    // equal values.
    JQ::DataBrushParaBase* first = soft->toolBrush();
    f.select(5);
    EXPECT_EQ(f.box.shownPage(), soft);
    EXPECT_EQ(soft->toolBrush(), first);
    EXPECT_EQ(soft->grid()->presetList(), &f.panel.penPresets().penSoft);
}

TEST(PenBox, TypedDiameterReachesTheToolAndRebuildsIt) {
    PenBoxFixture f;
    f.select(14);
    // Selecting the tool may install too, so the count is taken after it and the typed text must
    // add exactly one.
    const int before = f.engine.installs;
    penControl<QLineEdit>(*f.box.pageOfKind(1), 2354)->setText("20");
    EXPECT_EQ(f.panel.currentBrush()->diameter(), 20);
    EXPECT_EQ(f.engine.installs, before + 1);
}

// On each brush kind's page no two shown controls lie partly over each other (the density
// caption reached under its edit).
TEST(PenBox, NoShownControlLiesPartlyOverAnother) {
    PenBoxFixture f;
    // The tools that show a page in the table of the first test; 1 and 33 are left out because
    // they have none.
    for (int index : {0, 15, 14, 16, 20, 8, 17, 21, 5}) {
        f.select(index);
        QWidget* page = f.box.shownPage();
        ASSERT_NE(page, nullptr) << index;
        // Only direct children are collected, so all the rectangles share the page's coordinates
        // and can be compared.
        std::vector<QWidget*> shown;
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && !w->objectName().isEmpty()) shown.push_back(w);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // Full containment is allowed, as for a frame around its controls. (0, 0, 10, 10)
                // and (5, 5, 10, 10) would fail, while (2, 2, 3, 3) inside the first passes.
                const QRect a = shown[i]->geometry(), b = shown[j]->geometry();
                EXPECT_FALSE(a.intersects(b) && !a.contains(b) && !b.contains(a))
                    << "tool " << index << ": " << shown[i]->objectName().toStdString() << " "
                    << shown[j]->objectName().toStdString();
            }
    }
}

TEST(PenBox, LayoutRowsTakeAnOrigin) {
    QWidget page;
    // A plain QWidget carries its id in the object name alone, so the layout row has to find it by
    // that name.
    auto* preview = new QWidget(&page);
    preview->setObjectName("2352");
    auto* slider = new FCustomSimpleSlider2(&page, 2356);
    slider->setObjectName("2356");
    auto* spin = new FCustomSpin(&page, 2364);
    spin->setObjectName("2364");
    CpPenBox::placePreview(page, 2352, {10, 20});
    // The preview lands 2 right of and 4 below the given origin.
    EXPECT_EQ(preview->geometry(), QRect(12, 24, 71, 71));
    // Missing ids are skipped; present ones get their place and start values.
    CpPenBox::placeDiameterRow(page, 1, 2, 3, 2356);
    EXPECT_EQ(slider->geometry(), QRect(2, 94, 177, 11));
    EXPECT_EQ(slider->minimum, 1);
    EXPECT_EQ(slider->maximum, 500);
    EXPECT_EQ(slider->value[0], 1);
    CpPenBox::placeDensityRow(page, 1, 2, 2364, 4, {1, 1});
    EXPECT_EQ(spin->geometry(), QRect(211, 115, 16, 20));
    EXPECT_EQ(spin->maximum, 100);
    EXPECT_EQ(spin->value, 50);
}

TEST(PenBox, FloodPageShowsAndStoresEachToolsOwnTarget) {
    PenBoxFixture f;
    // Both tools share the flood page but have separate records. The values are set before the
    // selection, so the page has to read them when the tool is shown.
    f.panel.brushAt(0)->setEvaluationTarget(3);
    f.panel.brushAt(17)->setEvaluationTarget(2);
    f.panel.brushAt(17)->setUseReferenceLayer(1);
    f.select(0);
    auto* flood = dynamic_cast<CpPenFloodBox*>(f.box.shownPage());
    ASSERT_NE(flood, nullptr);
    EXPECT_EQ(flood->targetCombo()->currentText(), QString::fromUtf8("白と透明"));
    EXPECT_FALSE(flood->referenceCheck()->isChecked());
    const int before = f.engine.installs;
    // Combo index and stored value differ: entry 2 is stored as target 1.
    flood->targetCombo()->setCurrentIndex(2);
    EXPECT_EQ(flood->targetCombo()->currentText(), QString::fromUtf8("白のみ"));
    EXPECT_EQ(f.panel.brushAt(0)->evaluationTarget(), 1);
    EXPECT_EQ(f.engine.installs, before + 1);
    f.select(17);
    EXPECT_EQ(f.box.shownPage(), flood);
    EXPECT_EQ(flood->targetCombo()->currentText(), QString::fromUtf8("透明のみ"));
    EXPECT_TRUE(flood->referenceCheck()->isChecked());
    // Showing tool 17 moves the shared combo to another entry; that must not be written into the
    // record of tool 0.
    EXPECT_EQ(f.panel.brushAt(0)->evaluationTarget(), 1);
    flood->referenceCheck()->click();
    EXPECT_EQ(f.panel.brushAt(17)->useReferenceLayer(), 0);
    EXPECT_EQ(f.panel.brushAt(0)->useReferenceLayer(), 0);
}

TEST(PenBox, FloodEntriesMapToStoredTargets) {
    // The mapping is a permutation, not the identity. Targets outside 0 to 3 have no entry and
    // give -1.
    const struct {
        int32_t target;
        int entry;
    } cases[] = {{0, 0}, {3, 1}, {1, 2}, {2, 3}, {4, -1}, {-1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CpPenFloodBox::entryOfTarget(c.target), c.entry) << c.target;
        // Only real entries are mapped back; -1 is no way back to 4 or -1 and yields target 0, as
        // checked after the loop.
        if (c.entry >= 0) {
            EXPECT_EQ(CpPenFloodBox::targetOfEntry(c.entry), c.target);
        }
    }
    EXPECT_EQ(CpPenFloodBox::targetOfEntry(-1), 0);
}

}  // namespace
