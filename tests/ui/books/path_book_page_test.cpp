// The path book page on a document of the layer rig: its menu's greyed items, cut, paste and
// duplicate with their undo records run back through the frame's shell, the rows each document
// keeps, the name editor, the shown-flag column and the recorded codes.
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "books/shell/book_shell.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "layer_page_rig.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/books/path/cp_book_path_box.h"
#include "ui/books/path/path_book_page.h"
#include "ui/frame/frame_book_shell.h"

namespace {

using JQ::FStroke::Basis;

// Reaches the path book the way the main frame's shell does.
class PathForwardingShell : public BookShell {
  public:
    Basis* takePath(int32_t index) override { return FrameBookShell::pathBook().take(index); }
    void insertPath(int32_t index, Basis* path) override {
        FrameBookShell::pathBook().insert(index, path);
    }
};

std::vector<int32_t> recordedCodes;

class PathBookPageTest : public LayerPageRig {
  protected:
    void SetUp() override {
        LayerPageRig::SetUp();
        setBookShell(&shell_);
        recordedCodes.clear();
        pathPage.reset(static_cast<CpBookPathBox*>(makePathBookPage(nullptr).widget));
        pathPage->resize(200, 22 + 4 * 37 + 2);  // four rows
    }
    void TearDown() override {
        pathPage.reset();
        FrameBookShell::pathBook() = {};
        setBookShell(nullptr);
        LayerPageRig::TearDown();
    }
    // The document's paths replaced by ones with the names given.
    void usePaths(std::vector<const char*> names) {
        pathPage->setDocument(nullptr);
        JQ::FBitmapRoot& root = *doc->state.root;
        while (root.paths.count > 0) {
            Basis* p = root.paths[0];
            root.removePath(p);
            delete p;
        }
        for (const char* name : names) {
            auto* p = new Basis();
            p->name = JQ::String(name);
            root.addPath(p);
        }
        pathPage->setDocument(&doc->state);
        pathPage->show();
    }
    std::string names() const {
        std::string out;
        const JQ::FBitmapRoot& root = *doc->state.root;
        for (int32_t i = 0; i < root.paths.count; ++i)
            out += std::string(i ? "," : "") + root.paths[i]->pathName();
        return out;
    }
    CcBookPathList& list() { return pathPage->list(); }
    QAction* menuItem(QMenu& menu, uint32_t id) {
        return menu.findChild<QAction*>(QString::number(id));
    }
    std::unique_ptr<CpBookPathBox> pathPage;

  private:
    PathForwardingShell shell_;
};

TEST_F(PathBookPageTest, OnePathGreysCutAndDeleteAndTheirReplaysFail) {
    usePaths({"A"});
    auto menu = pathPage->buildMenu();
    const std::vector<std::pair<uint32_t, bool>> expect = {
        {35060, true}, {35061, false}, {35062, true},  {35063, false}, {35064, false},
        {35065, true}, {35067, false}, {35068, false}, {35069, false}, {35070, false},
    };
    for (const auto& [id, enabled] : expect) {
        QAction* action = menuItem(*menu, id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->isEnabled(), enabled) << id;
    }
    EXPECT_EQ(menuItem(*menu, 35061)->text(), QString::fromUtf8("切り取り"));
    EXPECT_EQ(pathPage->replay(2101, false, false, {}), 2);
    EXPECT_EQ(pathPage->replay(2104, false, false, {}), 2);
    EXPECT_EQ(names(), "A");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], QString::fromUtf8("処理を続行できません。中断します。"));
}

TEST_F(PathBookPageTest, CutUndoRedoKeepsTheClipboard) {
    usePaths({"A", "B", "C"});
    list().selectPath(1);
    Basis* b = list().currentPath();
    ASSERT_EQ(pathPage->cutPath(), 1);
    EXPECT_EQ(names(), "A,C");
    EXPECT_EQ(list().currentIndex(), 1);
    ASSERT_NE(pathPage->clipboard(), nullptr);
    EXPECT_STREQ(pathPage->clipboard()->pathName(), "B");

    doc->state.undo.undo();
    EXPECT_EQ(names(), "A,B,C");
    EXPECT_EQ(list().currentPath(), b);  // the same path, back at its index and current
    EXPECT_EQ(list().currentIndex(), 1);
    doc->state.undo.redo();
    EXPECT_EQ(names(), "A,C");
    EXPECT_STREQ(pathPage->clipboard()->pathName(), "B");
}

TEST_F(PathBookPageTest, PasteIntoNoPathsAndUndo) {
    usePaths({"P"});
    ASSERT_EQ(pathPage->copyPath(), 1);
    usePaths({});
    EXPECT_EQ(list().currentIndex(), -1);
    ASSERT_EQ(pathPage->replay(2103, false, false, {}), 1);
    EXPECT_EQ(names(), "P");
    EXPECT_EQ(list().currentIndex(), 0);
    EXPECT_NE(list().currentPath(), pathPage->clipboard());  // a copy, the clipboard keeps its own
    doc->state.undo.undo();
    EXPECT_EQ(names(), "");
    EXPECT_EQ(list().currentIndex(), -1);
    EXPECT_FALSE(list().nameEditor()->isVisible());
}

TEST_F(PathBookPageTest, DuplicateGoesInFrontOfItsSource) {
    usePaths({"P0", "P1", "P2", "P3"});
    list().selectPath(2);
    Basis* source = list().currentPath();
    ASSERT_EQ(pathPage->duplicatePath(), 1);
    EXPECT_EQ(names(), "P0,P1,P2,P2,P3");
    EXPECT_EQ(list().currentIndex(), 2);
    EXPECT_NE(list().pathAt(2), source);
    EXPECT_EQ(list().pathAt(3), source);
    doc->state.undo.undo();
    EXPECT_EQ(names(), "P0,P1,P2,P3");
    EXPECT_EQ(list().pathAt(2), source);
}

TEST_F(PathBookPageTest, NewLayerAndJumpsFollowTheirRules) {
    usePaths({"A", "B"});
    ASSERT_EQ(pathPage->replay(2100, false, false, {}), 1);
    EXPECT_EQ(names(), "A,B,新規ﾊﾟｽﾚｲﾔ");
    EXPECT_EQ(list().currentIndex(), 2);
    const struct {
        int32_t code, answer, current;
    } steps[] = {{2108, 2, 2}, {2109, 2, 2}, {2107, 1, 1}, {2106, 1, 0},
                 {2106, 2, 0}, {2108, 1, 1}, {2109, 1, 2}, {2110, 2, 2}};
    for (const auto& s : steps) {
        EXPECT_EQ(pathPage->replay(s.code, false, false, {}), s.answer) << s.code;
        EXPECT_EQ(list().currentIndex(), s.current) << s.code;
    }
    doc->state.undo.undo();  // the new path
    EXPECT_EQ(names(), "A,B");
}

TEST_F(PathBookPageTest, MenuCommandsAreRecordedAndGiveTheFocusBack) {
    usePaths({"A", "B"});
    docHost().isRecording = [] { return true; };
    docHost().appendRecorderStep = [](int32_t code, const uint8_t*, int32_t) {
        recordedCodes.push_back(code);
    };
    auto menu = pathPage->buildMenu();
    menuItem(*menu, 35065)->trigger();  // duplicate
    menuItem(*menu, 35070)->trigger();  // last
    QCoreApplication::processEvents();  // a menu's commands run once the menu has closed
    EXPECT_EQ(recordedCodes, (std::vector<int32_t>{2105, 2109}));
    EXPECT_EQ(focusBacks, 2);
    // A replay is not recorded again.
    docHost().isRecording = nullptr;
    EXPECT_EQ(pathPage->replay(2106, false, false, {}), 1);
    EXPECT_EQ(recordedCodes.size(), 2u);
}

TEST_F(PathBookPageTest, SwitchingDocumentsKeepsEachOnesRows) {
    usePaths({"A", "B", "C", "D", "E", "F", "G"});
    CZudDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    list().selectPath(5);
    pathPage->scrollBar().setValue(3);
    EXPECT_EQ(list().topIndex(), 3);
    pathPage->setDocument(&other.state);
    EXPECT_EQ(list().currentIndex(), 0);
    EXPECT_EQ(list().topIndex(), 0);
    EXPECT_FALSE(pathPage->scrollBar().isEnabled());  // one path in four rows
    pathPage->setDocument(&doc->state);
    EXPECT_EQ(list().currentIndex(), 5);
    EXPECT_EQ(list().topIndex(), 3);
    EXPECT_EQ(pathPage->scrollBar().value(), 3);
    EXPECT_EQ(pathPage->scrollBar().maximum(), 4);
    pathPage->setDocument(nullptr);
}

TEST_F(PathBookPageTest, TheNameEditorRenamesAndHidesWhenScrolledOut) {
    usePaths({"A", "B", "C", "D", "E", "F"});
    list().selectPath(1);
    QLineEdit* editor = list().nameEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->objectName(), "1816");
    EXPECT_EQ(editor->geometry(), QRect(60, 37 + 12, list().width() - 66, 16));
    editor->clear();
    QTest::keyClicks(editor, "xy");
    EXPECT_STREQ(list().currentPath()->pathName(), "xy");
    pathPage->scrollBar().setValue(2);
    EXPECT_FALSE(editor->isVisible());
    pathPage->scrollBar().setValue(0);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "xy");
}

// A new size keeps the top row where the new scroll range (count - visible + 1) still allows it,
// and clamps it otherwise; it never jumps back to the top on its own.
TEST_F(PathBookPageTest, ResizingClampsTheTopRowToTheNewRange) {
    usePaths({"A", "B", "C", "D", "E", "F"});
    pathPage->scrollBar().setValue(3);  // four rows visible: the top goes to 3 at most
    ASSERT_EQ(list().topIndex(), 3);
    const struct {
        int rows;
        int32_t top;
    } steps[] = {{5, 2}, {4, 2}, {6, 1}, {7, 0}, {4, 0}};
    for (const auto& step : steps) {
        pathPage->resize(200, 22 + step.rows * 37 + 2);
        EXPECT_EQ(list().topIndex(), step.top) << step.rows << " rows";
        EXPECT_EQ(pathPage->scrollBar().value(), step.top) << step.rows << " rows";
    }
}

TEST_F(PathBookPageTest, TheLeftColumnTogglesTheFlagWithoutSelecting) {
    usePaths({"A", "B", "C"});
    const QPoint flagOfRow1(10, 37 + 18);
    QTest::mouseClick(&list(), Qt::LeftButton, {}, flagOfRow1);
    EXPECT_EQ(list().pathAt(1)->shown, 0);
    EXPECT_EQ(list().currentIndex(), 0);
    QTest::mouseClick(&list(), Qt::LeftButton, {}, flagOfRow1);
    EXPECT_EQ(list().pathAt(1)->shown, 1);
    QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(100, 2 * 37 + 18));
    EXPECT_EQ(list().currentIndex(), 2);
    QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(100, 3 * 37 + 18));  // empty row
    EXPECT_EQ(list().currentIndex(), 2);
}

TEST_F(PathBookPageTest, RowsArePaintedAsTheBookDraws) {
    usePaths({"A", "B"});
    list().selectPath(0);
    EXPECT_TRUE(pathPage->refreshIdle(0));
    EXPECT_EQ(list().thumbnailCount(), 2u);
    const QImage shot = list().grab().toImage();
    const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    EXPECT_EQ(at(0, 10), QColor(Qt::black));             // the flag column's frame
    EXPECT_EQ(at(23, 2), QColor(Qt::black));             // the thumbnail's frame
    EXPECT_EQ(at(30, 37 + 2), QColor(Qt::black));        // the second row's thumbnail frame
    EXPECT_EQ(at(150, 37 + 30), QColor(Qt::white));      // a row not current is white
    EXPECT_EQ(at(150, 2 * 37 + 20), QColor(Qt::white));  // an empty row
    EXPECT_EQ(at(5, 2 * 37), QColor(Qt::black));         // under an item, black to x 22
    // The shown flag as bitmap 186 (an eye, pupil at 5, 5 of its 12 x 12) or 187 (a lid
    // across y 6, no pupil), placed at (5, top + 12).
    EXPECT_EQ(at(5 + 5, 12 + 5), QColor(Qt::black));
    list().setPathShown(1, false);
    const QImage hidden = list().grab().toImage();
    EXPECT_NE(QColor(hidden.pixel(5 + 5, 37 + 12 + 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(hidden.pixel(5 + 5, 37 + 12 + 6)), QColor(Qt::black));
}

// Remembers the path the path tools were given.
class PathBookTestDrafter : public JQ::Pinsel::Drafter {
  public:
    void setActivePath(Basis* path) override { active = path; }
    Basis* active = nullptr;
};

TEST_F(PathBookPageTest, OnlyThePathToolsTakeTheCurrentPath) {
    usePaths({"A", "B"});
    list().selectPath(1);
    auto drafter = std::make_unique<PathBookTestDrafter>();
    PathBookTestDrafter* seen = drafter.get();
    std::unique_ptr<JQ::Pinsel::Drafter> saved =
        std::exchange(adapter().drafter, std::move(drafter));
    const struct {
        int32_t tool;
        bool takes;
    } cases[] = {{2627, false}, {2628, true}, {2636, true}, {2637, false}, {2616, false}};
    for (const auto& c : cases) {
        seen->active = nullptr;
        pathPage->onToolChanged(c.tool);
        EXPECT_EQ(seen->active, c.takes ? list().pathAt(1) : nullptr) << c.tool;
    }
    // Binding a document: the path tool itself hands the path over.
    static int32_t tool = 0;
    docHost().currentToolId = [] { return tool; };
    for (const int32_t t : {2616, 2628}) {
        tool = t;
        seen->active = nullptr;
        pathPage->setDocument(nullptr);
        pathPage->setDocument(&doc->state);
        EXPECT_EQ(seen->active, t == 2616 ? list().pathAt(1) : nullptr) << t;
    }
    // The document going (closed, or another one in its place) takes its path from the tools.
    seen->active = list().pathAt(1);
    pathPage->setDocument(nullptr);
    EXPECT_EQ(seen->active, nullptr);
    adapter().drafter = std::move(saved);
}

}  // namespace
