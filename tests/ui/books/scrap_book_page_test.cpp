// The scrap book on a document of the layer rig: recording needs selected pixels and names the
// scrap after the layer, a recall pastes a copy and keeps the scrap, deleting moves the current
// row, the keep flag by column and menu, the jumps and the recorded codes.
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/root/fbitmap_root.h"
#include "layer_page_rig.h"
#include "ui/books/scrap/cc_book_scrap_list.h"
#include "ui/books/scrap/cp_book_scrap_box.h"
#include "ui/books/scrap/scrap_book_rules.h"

namespace {

using scrapbook::ScrapBookState;
using scrapbook::ScrapCommand;

TEST(ScrapBookRules, WhichCommandsApply) {
    // One letter per command in menu order: record, recall, recall into the selection, delete,
    // first, up, down, last, keep.
    const struct {
        ScrapBookState state;
        const char* want;
        const char* why;
    } cases[] = {
        {{false, 0, -1}, "000000000", "empty book, nothing selected"},
        {{true, 0, -1}, "100000000", "only recording needs a selection"},
        {{false, 1, 0}, "011100001", "one scrap: no jumps"},
        {{false, 3, 0}, "011100111", "first of three: down and last"},
        {{false, 3, 1}, "011111111", "middle of three: every jump"},
        {{false, 3, 2}, "011111001", "last of three: first and up"},
    };
    for (const auto& c : cases) {
        std::string got;
        for (int32_t i = 0; i < scrapbook::kScrapCommandCount; ++i)
            got += scrapbook::applies(static_cast<ScrapCommand>(i), c.state) ? '1' : '0';
        EXPECT_EQ(got, c.want) << c.why;
    }
}

std::vector<int32_t> scrapCodes;

class ScrapBookPageTest : public LayerPageRig {
  protected:
    void SetUp() override {
        LayerPageRig::SetUp();
        scrapCodes.clear();
        doc->state.selectLayer(0, 0);
        scrapPage = std::make_unique<CpBookScrapBox>();
        scrapPage->resize(200, 22 + 3 * 37 + 2);  // three rows
        scrapPage->setDocument(&doc->state);
        scrapPage->show();
    }
    void TearDown() override {
        scrapPage.reset();
        LayerPageRig::TearDown();
    }
    void selectAll() {
        adapter().runAid(
            std::make_unique<JQ::Pinsel::AidSelectionAll>(&doc->state, 0, false).release(), 0);
    }
    CcBookScrapList& list() { return scrapPage->list(); }
    QAction* menuItem(QMenu& menu, uint32_t id) {
        return menu.findChild<QAction*>(QString::number(id));
    }
    std::unique_ptr<CpBookScrapBox> scrapPage;
};

TEST_F(ScrapBookPageTest, RecordingNeedsSelectedPixelsAndIsNamedAfterTheLayer) {
    auto menu = scrapPage->buildMenu();
    EXPECT_FALSE(menuItem(*menu, 35074)->isEnabled());
    EXPECT_EQ(menuItem(*menu, 35074)->text(), QString::fromUtf8("記録"));
    EXPECT_EQ(scrapPage->replay(2200, false, false, {}), 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("処理を続行できません。中断します。"));
    EXPECT_EQ(list().count(), 0);

    selectAll();
    EXPECT_TRUE(menuItem(*scrapPage->buildMenu(), 35074)->isEnabled());
    ASSERT_EQ(scrapPage->replay(2200, false, false, {}), 1);
    ASSERT_EQ(scrapPage->recordScrap(), 1);
    ASSERT_EQ(list().count(), 2);
    EXPECT_STREQ(list().scrapAt(0)->name.c_str(), "Aの選択範囲");
    EXPECT_STREQ(list().scrapAt(1)->name.c_str(), "Aの選択範囲");
    EXPECT_NE(list().scrapAt(0), data()->child(0));  // copies, the layer stays in the document
    EXPECT_EQ(list().currentIndex(), 1);
    EXPECT_EQ(list().nameEditor()->text(), QString::fromUtf8("Aの選択範囲"));
    // A nameless layer (a flat file's) lends an empty name, as its book row shows it.
    data()->child(0)->setName(JQ::String(""));
    ASSERT_EQ(scrapPage->recordScrap(), 1);
    ASSERT_EQ(list().count(), 3);
    EXPECT_STREQ(list().scrapAt(2)->name.c_str(), "の選択範囲");
}

TEST_F(ScrapBookPageTest, RecallPastesACopyAndKeepsTheScrap) {
    EXPECT_EQ(scrapPage->recallScrap(), 2);  // no scrap
    selectAll();
    ASSERT_EQ(scrapPage->recordScrap(), 1);
    JQ::FBitmap* scrap = list().currentScrap();
    ASSERT_EQ(doc->state.root->editList.count, 0);
    ASSERT_EQ(scrapPage->replay(2201, false, false, {}), 1);
    ASSERT_EQ(doc->state.root->editList.count, 1);  // the pasted copy floats
    EXPECT_NE(doc->state.root->editList[0], scrap);
    EXPECT_EQ(list().currentScrap(), scrap);
    // Another document takes a scrap as well; without one there is nowhere to paste.
    scrapPage->setDocument(nullptr);
    EXPECT_EQ(scrapPage->recallScrapInSelection(), 2);
    EXPECT_EQ(list().count(), 1);
}

TEST_F(ScrapBookPageTest, DeletingTheLastOfThreeMakesTheSecondCurrent) {
    selectAll();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(scrapPage->recordScrap(), 1);
    list().scrapAt(1)->setName(JQ::String("B"));
    ASSERT_EQ(list().currentIndex(), 2);
    ASSERT_EQ(scrapPage->replay(2203, false, false, {}), 1);
    EXPECT_EQ(list().count(), 2);
    EXPECT_EQ(list().currentIndex(), 1);
    EXPECT_EQ(list().nameEditor()->text(), "B");
    ASSERT_EQ(scrapPage->deleteScrap(), 1);
    ASSERT_EQ(scrapPage->deleteScrap(), 1);
    EXPECT_EQ(list().currentIndex(), -1);
    EXPECT_FALSE(list().nameEditor()->isVisible());
    EXPECT_EQ(scrapPage->deleteScrap(), 2);
}

TEST_F(ScrapBookPageTest, JumpsAndTheKeepFlag) {
    selectAll();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(scrapPage->recordScrap(), 1);
    const struct {
        int32_t code, answer, current;
    } steps[] = {{2206, 2, 2}, {2207, 2, 2}, {2205, 1, 1}, {2204, 1, 0},
                 {2204, 2, 0}, {2206, 1, 1}, {2207, 1, 2}, {2209, 2, 2}};
    for (const auto& s : steps) {
        EXPECT_EQ(scrapPage->replay(s.code, false, false, {}), s.answer) << s.code;
        EXPECT_EQ(list().currentIndex(), s.current) << s.code;
    }
    // The left column toggles a row's flag without making it current; the menu's tick follows.
    const QPoint flagOfRow0(10, 18);
    QTest::mouseClick(&list(), Qt::LeftButton, {}, flagOfRow0);
    EXPECT_FALSE(list().scrapAt(0)->visible);
    EXPECT_EQ(list().currentIndex(), 2);
    QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(100, 18));
    EXPECT_EQ(list().currentIndex(), 0);
    EXPECT_FALSE(menuItem(*scrapPage->buildMenu(), 35083)->isChecked());
    ASSERT_EQ(scrapPage->replay(2208, false, false, {}), 1);
    EXPECT_TRUE(list().scrapAt(0)->visible);
    EXPECT_TRUE(menuItem(*scrapPage->buildMenu(), 35083)->isChecked());
}

TEST_F(ScrapBookPageTest, MenuCommandsAreRecordedTheNameEditorRenames) {
    selectAll();
    docHost().isRecording = [] { return true; };
    docHost().appendRecorderStep = [](int32_t code, const uint8_t*, int32_t) {
        scrapCodes.push_back(code);
    };
    auto menu = scrapPage->buildMenu();
    menuItem(*menu, 35074)->trigger();  // record
    menuItem(*menu, 35074)->trigger();
    menuItem(*menu, 35077)->trigger();  // greyed when the menu opened: nothing
    QCoreApplication::processEvents();  // a menu's commands run once the menu has closed
    menuItem(*scrapPage->buildMenu(), 35077)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(scrapCodes, (std::vector<int32_t>{2200, 2200, 2204}));
    EXPECT_EQ(focusBacks, 3);
    QLineEdit* editor = list().nameEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->objectName(), "1816");
    editor->clear();
    QTest::keyClicks(editor, "s1");
    EXPECT_STREQ(list().scrapAt(0)->name.c_str(), "s1");
    EXPECT_STREQ(list().scrapAt(1)->name.c_str(), "Aの選択範囲");
}

TEST_F(ScrapBookPageTest, RowsAndThumbnailsAsTheBookDraws) {
    selectAll();
    ASSERT_EQ(scrapPage->recordScrap(), 1);
    ASSERT_EQ(scrapPage->recordScrap(), 1);
    EXPECT_TRUE(scrapPage->refreshIdle(5));
    EXPECT_EQ(list().thumbnailCount(), 2u);
    EXPECT_FALSE(scrapPage->refreshIdle(5));           // nothing changed since
    EXPECT_FALSE(scrapPage->scrollBar().isEnabled());  // two scraps in three rows
    const QImage shot = list().grab().toImage();
    const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    EXPECT_EQ(at(23, 2), QColor(Qt::black));             // the first thumbnail's frame
    EXPECT_EQ(at(150, 30), QColor(Qt::white));           // the first row is not current
    EXPECT_EQ(at(150, 2 * 37 + 20), QColor(Qt::white));  // the empty row
    EXPECT_EQ(at(150, 2 * 37), QColor(Qt::black));       // under the current last row
    // The left column's raised edge and sunken square, and the current row's raised edge: the
    // desktop's two-ring 3-D edges in the palette's light and shadow colours.
    const QPalette& pal = list().palette();
    const struct {
        int x, y;
        QPalette::ColorRole role;
        const char* where;
    } edges[] = {
        {1, 10, QPalette::Midlight, "left column, raised: outer left"},
        {2, 10, QPalette::Light, "left column, raised: inner left"},
        {20, 10, QPalette::Shadow, "left column, raised: outer right"},
        {4, 8, QPalette::Dark, "flag square, sunken: outer left"},
        {5, 8, QPalette::Shadow, "flag square, sunken: inner left"},
        {17, 8, QPalette::Light, "flag square, sunken: outer right"},
        {16, 8, QPalette::Midlight, "flag square, sunken: inner right"},
        {100, 38, QPalette::Midlight, "current row, raised: outer top"},
        {100, 39, QPalette::Light, "current row, raised: inner top"},
        {100, 73, QPalette::Shadow, "current row, raised: outer bottom"},
        {100, 72, QPalette::Dark, "current row, raised: inner bottom"},
    };
    for (const auto& e : edges) EXPECT_EQ(at(e.x, e.y).rgb(), pal.color(e.role).rgb()) << e.where;
}

}  // namespace
