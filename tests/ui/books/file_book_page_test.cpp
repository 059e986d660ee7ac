// The open-file book: rows follow the documents the books are shown and forget, a click brings
// a document's window forward, the commands need a current row and reach the windows, a row
// shows the title up to its first blank, and a forgotten last row never leaves the current
// index past the rows.
#include <QCoreApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "layer_page_rig.h"
#include "ui/books/openfile/cc_book_file_list.h"
#include "ui/books/openfile/cp_book_file_box.h"
#include "ui/books/openfile/file_book_rules.h"
#include "ui/books/openfile/file_book_windows.h"

namespace {

// The second argument of currentAfterForget counts the rows that are left, and the table fits the
// smaller of current and count - 1. Index 3 with one row left gives 0, index 0 with none left
// gives -1, and -1 with two rows left stays -1.
TEST(FileBookRules, RowTitlesAndTheCurrentRowAfterAForget) {
    EXPECT_EQ(filebook::rowTitle("photo.zjx"), "photo.zjx");
    EXPECT_EQ(filebook::rowTitle("photo.zjx *"), "photo.zjx");
    EXPECT_EQ(filebook::rowTitle("a b c"), "a");
    EXPECT_EQ(filebook::rowTitle(""), "");
    const struct {
        int32_t current, count, want;
        const char* why;
    } cases[] = {
        {1, 2, 1, "inside the rows: kept"}, {1, 1, 0, "the last row left: the new last"},
        {0, 0, -1, "no row left"},          {3, 1, 0, "far past the rows"},
        {-1, 2, -1, "none stays none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filebook::currentAfterForget(c.current, c.count), c.want) << c.why;
}

// The window hooks write here instead of touching real windows: fronts keeps the address of each
// document brought forward, steps the other calls in order, so a test can compare the whole
// sequence at once.
struct WindowCalls {
    std::vector<const ZudDocImageState*> fronts;
    std::vector<std::string> steps;
};
WindowCalls calls;

class FileBookPageTest : public LayerPageRig {
  protected:
    // The base runs first because doc comes from it. The hooks are in place and calls is emptied
    // before the page exists, so nothing carries over from an earlier test.
    void SetUp() override {
        LayerPageRig::SetUp();
        calls = {};
        FileBookWindows& w = fileBookWindows();
        w.bringToFront = [](ZudDocImageState& d) { calls.fronts.push_back(&d); };
        w.restoreActive = [] { calls.steps.push_back("restore"); };
        w.maximizeActive = [] { calls.steps.push_back("maximize"); };
        w.runFrameCommand = [](uint32_t id) { calls.steps.push_back(std::to_string(id)); };
        doc->SetTitle("first.zjx");
        second = std::make_unique<CZudDoc>();
        ASSERT_TRUE(second->OnNewDocument());
        second->SetTitle("second image.zjx");
        filePage = std::make_unique<CpBookFileBox>();
        // 22 + 111 + 2 makes 135 pixels, so a fourth document is one row too many and the scroll
        // bar is enabled.
        filePage->resize(200, 22 + 3 * 37 + 2);  // three rows
        filePage->show();
    }
    // The page goes first, while both documents whose states its rows point to are still alive.
    // Emptying the hooks keeps a later test from reaching these, and the base, which holds doc, is
    // taken down last.
    void TearDown() override {
        filePage.reset();
        second.reset();
        fileBookWindows() = {};
        LayerPageRig::TearDown();
    }
    CcBookFileList& list() { return filePage->list(); }
    // Actions carry their command id in decimal as object name; an id the menu lacks gives null.
    QAction* menuItem(QMenu& menu, uint32_t id) {
        return menu.findChild<QAction*>(QString::number(id));
    }
    std::unique_ptr<CZudDoc> second;
    std::unique_ptr<CpBookFileBox> filePage;
};

TEST_F(FileBookPageTest, RowsFollowTheDocumentsShownAndForgotten) {
    filePage->setDocument(&doc->state);
    filePage->setDocument(&second->state);
    ASSERT_EQ(list().count(), 2);
    EXPECT_EQ(list().currentIndex(), 1);
    filePage->setDocument(&doc->state);  // shown again: no second row
    EXPECT_EQ(list().count(), 2);
    EXPECT_EQ(list().currentIndex(), 0);
    filePage->setDocument(&second->state);
    filePage->removeDocument(second->state);
    ASSERT_EQ(list().count(), 1);
    EXPECT_EQ(list().currentIndex(), 0);  // moved onto the row that is left
    EXPECT_EQ(list().documentAt(0), &doc->state);
    filePage->setDocument(nullptr);  // no document shown: the rows stay
    EXPECT_EQ(list().count(), 1);
    filePage->removeDocument(doc->state);
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(list().currentIndex(), -1);
}

TEST_F(FileBookPageTest, CommandsNeedARowAndReachTheWindows) {
    auto empty = filePage->buildMenu();
    for (uint32_t id : {35088u, 35089u, 35086u, 35087u}) {
        ASSERT_NE(menuItem(*empty, id), nullptr) << id;
        EXPECT_FALSE(menuItem(*empty, id)->isEnabled()) << id;
    }
    EXPECT_EQ(filePage->replay(2300, false, false, {}), 2);
    EXPECT_EQ(messages.size(), 1u);
    filePage->setDocument(&doc->state);
    for (int32_t code = 2300; code <= 2303; ++code)
        EXPECT_EQ(filePage->replay(code, false, false, {}), 1) << code;
    // 2304 lies just past the four codes and gives 2 even with a current row; the four steps
    // compared next show that it reached no window.
    EXPECT_EQ(filePage->replay(2304, false, false, {}), 2);
    EXPECT_EQ(calls.steps, (std::vector<std::string>{"restore", "maximize", "57648", "57602"}));

    // Static, so the hook can use it without a capture; it is emptied because a static outlives
    // one run of the test.
    static std::vector<int32_t> codes;
    codes.clear();
    docHost().isRecording = [] { return true; };
    docHost().appendRecorderStep = [](int32_t code, const uint8_t*, int32_t) {
        codes.push_back(code);
    };
    // Built afresh now that a row is current, since triggering a disabled action does nothing in
    // Qt. Command 35089 is recorded as step 2301, the code replayed above as maximize.
    auto menu = filePage->buildMenu();
    EXPECT_EQ(menuItem(*menu, 35086)->text(), QString::fromUtf8("新しいｳｨﾝﾄﾞｳを開く"));
    menuItem(*menu, 35089)->trigger();
    QCoreApplication::processEvents();  // a menu's command runs once the menu has closed
    EXPECT_EQ(codes, (std::vector<int32_t>{2301}));
    EXPECT_EQ(focusBacks, 1);
}

TEST_F(FileBookPageTest, AClickBringsTheDocumentForwardAndRowsShowTitles) {
    filePage->setDocument(&doc->state);
    filePage->setDocument(&second->state);
    // The second document is current after being shown last, so this click at y 18, inside row 0,
    // has to move the index.
    QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(100, 18));
    EXPECT_EQ(list().currentIndex(), 0);
    ASSERT_EQ(calls.fronts.size(), 1u);
    EXPECT_EQ(calls.fronts[0], &doc->state);
    EXPECT_EQ(focusBacks, 1);
    // y is 92, in the place of a third row that does not exist: no window comes forward and the
    // index stays, yet the focus still goes back.
    QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(100, 2 * 37 + 18));  // below the rows
    EXPECT_EQ(calls.fronts.size(), 1u);
    EXPECT_EQ(focusBacks, 2);
    EXPECT_EQ(list().currentIndex(), 0);

    EXPECT_TRUE(filePage->refreshIdle(5));
    EXPECT_EQ(list().thumbnailCount(), 2u);
    // The second row, not current, shows "second" in black on white, the thumbnail framed.
    const QImage shot = list().grab().toImage();
    const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    EXPECT_EQ(at(23, 37 + 2), QColor(Qt::black));
    bool inked = false;
    // Searching a 60 by 20 block for one black pixel spares the test from depending on the font's
    // exact shapes.
    for (int y = 37 + 10; y < 37 + 30; ++y)
        for (int x = 60; x < 120; ++x) inked = inked || at(x, y) == QColor(Qt::black);
    EXPECT_TRUE(inked);
    EXPECT_EQ(at(170, 37 + 20), QColor(Qt::white));  // past "second"
    filePage->removeDocument(second->state);
    EXPECT_EQ(list().thumbnailCount(), 1u);
}

TEST_F(FileBookPageTest, ANewSizeKeepsTheTop) {
    std::vector<std::unique_ptr<CZudDoc>> more;
    for (int i = 0; i < 4; ++i) {
        more.push_back(std::make_unique<CZudDoc>());
        ASSERT_TRUE(more.back()->OnNewDocument());
        filePage->setDocument(&more.back()->state);
    }
    ASSERT_EQ(list().count(), 4);
    ASSERT_TRUE(filePage->scrollBar().isEnabled());
    filePage->scrollBar().setValue(2);
    EXPECT_EQ(list().topIndex(), 2);
    filePage->resize(200, 22 + 2 * 37 + 2);
    EXPECT_EQ(list().topIndex(), 2);
    // These documents die with the test body, before TearDown drops the page, so their rows are
    // taken out first.
    for (auto& d : more) filePage->removeDocument(d->state);
}

}  // namespace
