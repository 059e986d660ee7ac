// Custom tool panels driven by mouse events offscreen: clicks against drags, snapping, merging,
// splitting, the button picture against the face sheet, and the shelf that owns the panels.
#include "ui/custom_tools/custom_tool_frame.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/env/bitmap_tree_files.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/resource_images.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "ui/custom_tools/custom_tool_shelf.h"

namespace {

namespace fs = std::filesystem;

// Used twice: as the fill of every test icon and as the pixel expectedButton() wants inside the
// icon area, so both sides of the picture test change together.
constexpr QRgb kIconColour = qRgb(20, 200, 90);

// A flat fill makes every icon pixel the same, so the picture test can check the icon's position
// without needing a source image.
std::unique_ptr<JQ::FBitmap> flatIcon(QRgb c) {
    std::unique_ptr<JQ::FBitmap> icon = createRgbLayer(32, 32, false, false, 8);
    JQ::PixVec colour;
    // Multiplying by 257 repeats the byte in both halves of the 16-bit channel: 200 becomes 51400
    // (0xC8C8), and shifting right by 8 gives 200 back.
    colour.add(uint16_t(qRed(c) * 257));
    colour.add(uint16_t(qGreen(c) * 257));
    colour.add(uint16_t(qBlue(c) * 257));
    for (int y = 0; y < 32; ++y) icon->fillRowChecked({0, y}, 32, colour, false);
    return icon;
}

class CustomToolFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
        JQ::installResourceImages();
        owner.setGeometry(0, 0, 200, 100);
        owner.show();
        // Stands in for running a tool: a click only adds the tool's id to ran, so the tests can
        // tell a click from a drag.
        shelf.runner = [this](const CCustomToolChipCommand& tool) { ran.push_back(tool.toolId()); };
    }
    void TearDown() override {
        JQ::clearResourceImages();
        // Objects given to deleteLater() are destroyed here, while owner and shelf still exist,
        // because the fixture's members go only after TearDown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The reference stays good as more tools are added, since the list holds pointers and the tool
    // itself doesn't move. The tool belongs to no panel until makePanel() or append() takes it.
    CCustomToolChipCommand& addTool(int32_t toolId, int x = 0, int y = 0) {
        auto tool = std::make_unique<CCustomToolChipCommand>();
        tool->setToolId(toolId);
        tool->icon = flatIcon(kIconColour);
        tool->x = x;
        tool->y = y;
        shelf.tools().push_back(std::move(tool));
        return *shelf.tools().back();
    }

    // A panel of tools at the given positions (tool ids 1, 2, ...), its window at origin.
    CCustomToolFrame& panelAt(QPoint origin, std::initializer_list<QPoint> cells) {
        // The first cell opens the panel and the later ones are appended to it, so cells must hold
        // at least one point. Ids continue from the shelf's count: a second panel on the same
        // shelf starts at 2, not 1.
        CCustomToolFrame* panel = nullptr;
        for (QPoint cell : cells) {
            CCustomToolChipCommand& tool =
                addTool(int32_t(shelf.tools().size()) + 1, cell.x(), cell.y());
            if (!panel)
                panel = shelf.makePanel(&tool);
            else
                panel->append(&tool);
        }
        // Laying out can shift the window as well as size it, as the deletion test shows, so the
        // move comes last and origin is where the panel ends up.
        panel->layout();
        panel->move(origin);
        return *panel;
    }

    // Press at a client point, move the pointer by `by` on the screen, release there.
    void drag(CCustomToolFrame& panel, QPoint at, QPoint by, bool shift = false) {
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        // The target is fixed in screen coordinates before the press, because client coordinates
        // shift once the panel follows the pointer. With the panel at (400, 400), at (10, 10) and
        // by (3, 0), it is (413, 410).
        const QPoint global = panel.mapToGlobal(at) + by;
        QTest::mousePress(&panel, Qt::LeftButton, mods, at);
        // A move has no button of its own, so the first button argument is NoButton, and the held
        // left button goes in the second, which marks this as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(panel.mapFromGlobal(global)), QPointF(global),
                         Qt::NoButton, Qt::LeftButton, mods);
        QApplication::sendEvent(&panel, &move);
        // mapFromGlobal() runs again here, after the move. If the window followed the pointer, the
        // release falls on the same client point as the press.
        QTest::mouseRelease(&panel, Qt::LeftButton, mods, panel.mapFromGlobal(global));
    }

    CCustomToolFrame* panelOf(int32_t toolId) {
        for (const auto& tool : shelf.tools())
            if (tool->toolId() == toolId) return shelf.panelListing(*tool);
        return nullptr;
    }

    // The shelf is built with owner's address, so owner has to be declared first. It is then also
    // destroyed after the shelf.
    QWidget owner;
    CustomToolShelf shelf{&owner};
    std::vector<int32_t> ran;
};

// The limit applies to each axis on its own: (2, 2) is about 2.8 pixels long and still a click,
// while (3, 0) is a drag.
TEST_F(CustomToolFrameTest, MovingMoreThanTwoPixelsIsADragThatNeverRuns) {
    const struct {
        QPoint by;
        bool runs;
        const char* why;
    } cases[] = {
        {{0, 0}, true, "still"},
        {{2, 2}, true, "two pixels is still a click"},
        {{-2, 0}, true, "two to the left"},
        {{3, 0}, false, "three in x"},
        {{0, -3}, false, "three in y"},
    };
    for (const auto& c : cases) {
        ran.clear();
        CCustomToolFrame& panel = panelAt({400, 400}, {{0, 0}});
        drag(panel, {10, 10}, c.by);
        EXPECT_EQ(ran.size(), c.runs ? 1u : 0u) << c.why;
        // A click must also leave the panel exactly where it was, so a shift of one or two pixels
        // isn't applied and then kept.
        EXPECT_EQ(panel.geometry().topLeft(), c.runs ? QPoint(400, 400) : QPoint(400, 400) + c.by)
            << c.why;
        // Empties the shelf for the next case. A panel left over would be there to snap to or
        // merge with, and would spoil the panel counts. References from panelAt() are dead after
        // this.
        shelf.resetCustomTools({});
    }
}

// Counts the Hide events of the object it is installed on. It passes the base class's answer on,
// so the event still reaches the watched widget and behaviour doesn't change.
class HideCount : public QObject {
  public:
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Cells are 34 pixels wide, so (50, 10) presses the button at (34, 0). Buttons with both x and y
// at or beyond the pressed one's go along: here (34, 0) and (34, 34), two of the four.
TEST_F(CustomToolFrameTest, ShiftDragSplitsOffTheButtonsFromThePressedOneRightAndDown) {
    const struct {
        QPoint pressed;  // client point
        size_t panels;
        size_t movedButtons;
        const char* why;
    } cases[] = {
        {{50, 50}, 2, 1, "bottom right: moves alone, three stay as a panel"},
        {{10, 10}, 1, 4, "top left: nothing lies left of or above it"},
        {{50, 10}, 2, 2, "top right: the right column goes"},
    };
    for (const auto& c : cases) {
        CCustomToolFrame& panel = panelAt({300, 300}, {{0, 0}, {34, 0}, {0, 34}, {34, 34}});
        // The dragged panel stays shown as it splits: hiding the window that holds the pointer
        // would end the drag at its first move.
        HideCount hides;
        panel.installEventFilter(&hides);
        drag(panel, c.pressed, {100, 100}, true);
        panel.removeEventFilter(&hides);
        EXPECT_EQ(hides.count, 0) << c.why;
        EXPECT_EQ(shelf.panels().size(), c.panels) << c.why;
        // The dragged window keeps the buttons that move, and the ones left behind get the other
        // panel. That is why the reference to panel still serves after a split.
        EXPECT_EQ(panel.tools().size(), c.movedButtons) << c.why;
        // Positions are counted afresh from the panel's own corner, so a button that was at x 34
        // is now at 0.
        EXPECT_EQ(panel.tools().front()->x, 0) << c.why;
        for (const auto& other : shelf.panels()) {
            if (other.get() == &panel) continue;
            EXPECT_EQ(other->geometry().topLeft(), QPoint(300, 300)) << c.why << ": stays";
            for (const CCustomToolChipCommand* tool : other->tools())
                EXPECT_EQ(tool->panelId, other->id()) << c.why;
        }
        // ran isn't cleared between the cases, so this covers every drag made so far.
        EXPECT_TRUE(ran.empty());
        shelf.resetCustomTools({});
    }
}

TEST_F(CustomToolFrameTest, APanelOfOneButtonNeverSplitsAndShiftNeverMerges) {
    CCustomToolFrame& still = panelAt({300, 300}, {{0, 0}});
    CCustomToolFrame& moving = panelAt({500, 300}, {{0, 0}});
    // The still panel's right edge is at 334, so the drop at 336 is close enough to snap and merge
    // without Shift. With one button there is nothing to split off, and the whole panel moves.
    drag(moving, {10, 10}, {-164, 0}, true);  // to (336, 300): 2 px off the edge
    EXPECT_EQ(shelf.panels().size(), 2u);
    EXPECT_EQ(moving.geometry().topLeft(), QPoint(336, 300)) << "no snapping with Shift";
    EXPECT_EQ(still.tools().size(), 1u);
}

// The still panel covers 300 to 334 on both axes, and each axis snaps separately: (338, 302) is 4
// off in x and 2 off in y, giving (334, 300). From the left, 262 + 34 = 296 is 4 short of 300,
// giving 266.
TEST_F(CustomToolFrameTest, SnapsWithinFivePixelsAndADropTouchingMerges) {
    const struct {
        QPoint to;      // where the moving panel's origin is dragged
        QPoint landed;  // where it lands
        bool merged;
        const char* why;
    } cases[] = {
        {{338, 302}, {334, 300}, true, "4 px right of the right edge: snaps to it and merges"},
        {{340, 300}, {340, 300}, false, "6 px away: no snap, a gap, no merge"},
        {{302, 337}, {300, 334}, true, "below: snaps to the bottom edge"},
        {{262, 300}, {266, 300}, true, "left of it"},
        {{310, 310}, {310, 310}, false, "a centre on its button: both stay, overlapping"},
    };
    for (const auto& c : cases) {
        CCustomToolFrame& still = panelAt({300, 300}, {{0, 0}});
        CCustomToolFrame& moving = panelAt({500, 500}, {{0, 0}});
        // Turns the wanted origin into a pointer offset: (338, 302) becomes (-162, -198). Starting
        // this far away keeps every case well past the click limit.
        drag(moving, {10, 10}, c.to - QPoint(500, 500));
        if (c.merged) {
            ASSERT_EQ(shelf.panels().size(), 1u) << c.why;
            // Reads the survivor from the shelf, because a merge leaves one panel and the
            // references still and moving can't both be valid.
            const CCustomToolFrame& joined = *shelf.panels().front();
            EXPECT_EQ(joined.tools().size(), 2u) << c.why;
            // The joined panel covers both squares exactly. Merging on the right gives (300, 300,
            // 68, 34); merging on the left moves the origin too, giving (266, 300, 68, 34).
            EXPECT_EQ(joined.geometry(),
                      QRect(300, 300, 34, 34).united(QRect(c.landed, QSize(34, 34))))
                << c.why;
            for (const CCustomToolChipCommand* tool : joined.tools())
                EXPECT_EQ(tool->panelId, joined.id()) << c.why;
        } else {
            EXPECT_EQ(shelf.panels().size(), 2u) << c.why;
            EXPECT_EQ(moving.geometry().topLeft(), c.landed) << c.why;
            EXPECT_EQ(still.geometry().topLeft(), QPoint(300, 300)) << c.why;
        }
        shelf.resetCustomTools({});
    }
}

TEST_F(CustomToolFrameTest, ASplitWithoutAWindowKeepsTheButtonsTogether) {
    CCustomToolFrame& panel = panelAt({300, 300}, {{0, 0}, {34, 0}});
    // The one panel already fills the limit, so the split can't get a second. Both buttons must
    // then keep this panel's id, or one would point at a panel that doesn't exist.
    shelf.panelLimit = 1;
    drag(panel, {50, 10}, {100, 0}, true);
    ASSERT_EQ(shelf.panels().size(), 1u);
    EXPECT_EQ(panel.tools().size(), 2u);
    for (const CCustomToolChipCommand* tool : panel.tools()) EXPECT_EQ(tool->panelId, panel.id());
}

// The button from the face sheet (column by label colour) and the icon at (1, 1).
QImage expectedButton(int column) {
    std::unique_ptr<JQ::FBitmap> faces(
        JQ::loadResourceImage(JQ::kBuiltInImageId, false, true, false));
    QImage image(34, 34, QImage::Format_RGB32);
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 34; ++x) {
            // One pixel is read at a time, with each channel's row pointer aimed at a single
            // variable. Faces lie side by side, 34 pixels apart, so column 3 starts at x 102.
            uint16_t r = 0, g = 0, b = 0;
            uint16_t* const rows[3] = {&r, &g, &b};
            faces->getRowChecked({34 * column + x, y}, 1, rows);
            // The 32-pixel icon covers 1 to 32 on each axis, which leaves a one-pixel rim of the
            // face showing.
            const bool inIcon = x >= 1 && x < 33 && y >= 1 && y < 33;
            image.setPixel(x, y, inIcon ? kIconColour : qRgb(r >> 8, g >> 8, b >> 8));
        }
    return image;
}

// Columns count from 0, so label 4 uses column 3 and label 8 column 7. A colour that matches no
// label falls back to column 0.
TEST_F(CustomToolFrameTest, AButtonShowsItsIconOnTheFaceOfItsLabelColour) {
    const struct {
        uint16_t r, g, b;
        int column;
        const char* why;
    } cases[] = {
        {0xD900, 0xD900, 0xD900, 0, "the default grey is none of the eight"},
        {0xE800, 0xDC00, 0x6800, 3, "label 4"},
        {0xBA00, 0x6800, 0xE800, 7, "label 8"},
    };
    for (const auto& c : cases) {
        CCustomToolFrame& panel = panelAt({300, 300}, {{0, 0}});
        panel.tools().front()->labelColor.setRGB(c.r, c.g, c.b);
        // grab() paints the panel into a pixmap, so the colour has to be set before it. The
        // conversion is needed because images of different formats don't compare equal.
        const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expectedButton(c.column)) << c.why;
        shelf.resetCustomTools({});
    }
}

TEST_F(CustomToolFrameTest, TheShelfKeepsPanelsFromRunToRun) {
    const fs::path file = fs::path(testing::TempDir()) / "custom_tool_shelf_test.dat";
    panelAt({300, 300}, {{0, 0}, {34, 0}});
    // Never given to a panel, so it must come back with kNoPanel. Being added last, it is also at
    // index 2 after loading, which checks that the order is kept.
    CCustomToolChipCommand& bare = addTool(2603);  // no button
    bare.icon.reset();
    // A panel the user left larger than its buttons comes back at that size.
    shelf.panels().front()->setGeometry(300, 300, 90, 40);
    ASSERT_TRUE(shelf.saveCustomTools(file));

    // Both shelves are alive at once, so the loaded panel can be compared with the original. The
    // two buttons need only 68 by 34, so a layout during loading would show as a lost 90 by 40.
    CustomToolShelf again(&owner);
    ASSERT_TRUE(again.readCustomToolFile(file));
    ASSERT_EQ(again.tools().size(), 3u);
    ASSERT_EQ(again.panels().size(), 1u);
    EXPECT_EQ(again.panels().front()->id(), shelf.panels().front()->id());
    EXPECT_EQ(again.panels().front()->geometry(), QRect(300, 300, 90, 40));
    EXPECT_EQ(again.panels().front()->tools().size(), 2u);
    EXPECT_EQ(again.tools()[2]->panelId, CCustomToolChipCommand::kNoPanel);
    fs::remove(file);
}

TEST_F(CustomToolFrameTest, DeletingTheLastButtonOfAPanelRemovesThePanel) {
    panelAt({300, 300}, {{0, 0}, {34, 0}});
    // The button left over sits at x 34 in the panel. The window shrinks around it and its origin
    // moves to 334, so the button keeps its place on the screen.
    shelf.deleteTool(0);
    ASSERT_EQ(shelf.panels().size(), 1u);
    EXPECT_EQ(shelf.panels().front()->tools().size(), 1u);
    EXPECT_EQ(shelf.panels().front()->geometry(), QRect(334, 300, 34, 34)) << "laid out again";
    // The list has closed up, so the second tool is now at index 0.
    shelf.deleteTool(0);
    EXPECT_TRUE(shelf.panels().empty());
    EXPECT_TRUE(shelf.tools().empty());
    shelf.runCustomTool(0);
    EXPECT_TRUE(ran.empty()) << "past the list";
}

TEST_F(CustomToolFrameTest, TheProgramsDefaultsHoldTheBrushAndTheEraserOnOnePanel) {
    const fs::path program =
        fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." / "app";
    // Skips instead of failing, since the defaults are read from data files that a build may not
    // have produced.
    if (!fs::exists(program / "CustomTool.ini")) GTEST_SKIP() << "the data files are not built";
    shelf.resetCustomTools(program / "CustomTool.ini");
    ASSERT_EQ(shelf.tools().size(), 2u);
    EXPECT_EQ(shelf.tools()[0]->toolId(), 2600);
    EXPECT_EQ(shelf.tools()[1]->toolId(), 2603);
    ASSERT_EQ(shelf.panels().size(), 1u);
    EXPECT_EQ(shelf.panels().front()->tools().size(), 2u);
    EXPECT_EQ(shelf.menuNames()[0], "ﾍﾟﾝﾂｰﾙ：ﾌﾞﾗｼ");
    EXPECT_EQ(shelf.menuNames()[1], "ﾍﾟﾝﾂｰﾙ：消しｺﾞﾑ");

    std::unique_ptr<JQ::FBitmap> icons = loadBitmapTreeFile(program / "Env" / "CustomIcon.dat");
    // Stops the test here on a failed load, before the pointer is used. The child count below
    // guards the loop's indexes in the same way.
    ASSERT_TRUE(icons);
    JQ::FBitmap* group = icons->child(0);
    ASSERT_GE(group->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group->child(i)->width, 512);
        EXPECT_EQ(group->child(i)->height, 512);
    }
}

}  // namespace
