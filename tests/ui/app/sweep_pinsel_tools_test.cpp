// The drawing tools as a user meets them on a picture just opened: a drag (or a click) with
// each tool changes what is seen, marks the document changed, is one step that Undo takes back
// exactly (and the document unchanged again), and Redo gives it back.
#include "tests/ui/app/sweep_pinsel_support.h"

namespace {

using namespace sweeppinsel;
using SweepPinselToolsTest = SweepPinselTest;

enum class Gesture { drag, click, corners };

struct ToolCase {
    const char* name;
    int32_t tool;
    Gesture gesture = Gesture::drag;
    // the width of the current brush, when the tool's list may be empty (the test's program
    // folder has no factory pen presets)
    int32_t width = 0;
    int32_t filterPen = 0;  // the filter pen group's pen
    int32_t strength = 0;   // the filter pen's strength or brightness, when not its default
};

TEST_F(SweepPinselToolsTest, EachToolsStrokeIsOneStepThatMarksTheDocumentAndUndoesExactly) {
    const ToolCase cases[] = {
        {"brush", 2600},
        {"airbrush", 2601},
        {"eraser", 2603},
        {"finger", 2605},
        {"line", 2591},
        {"quarter ellipse", 2592},
        {"rectangle frame", 2594, Gesture::drag, 3},
        {"ellipse frame", 2490, Gesture::drag, 3},
        {"filled rectangle", 2597},
        {"filled ellipse", 2598},
        {"bucket", 2602, Gesture::click},
        {"select rectangle", 2587},
        {"select ellipse", 2588},
        {"lasso", 2590, Gesture::corners},
        {"magic wand", 2586, Gesture::click},
        // their defaults change nothing: a blur of radius 1, a brightness of 0
        {"water pen", 2760, Gesture::drag, 0, 2761, 4},
        {"brightness pen", 2760, Gesture::drag, 0, 2762, 50},
        {"sharpen pen", 2760, Gesture::drag, 0, 2763},
        {"grey pen", 2760, Gesture::drag, 0, 2764},
        {"mosaic pen", 2760, Gesture::drag, 0, 2765},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZudDoc* doc = start();
        ASSERT_NE(doc, nullptr);
        JQ::FBitmapRoot& root = *doc->state.root;
        getCommandPanel().selectTool(c.tool);
        ASSERT_EQ(viewtest::currentToolId(), c.tool);
        const Seen was = seen(root);
        ASSERT_FALSE(doc->IsModified());
        if (c.filterPen) {
            JQ::DataCmdParaBase& group = *getCommandPanel().recordOf(c.tool);
            group.setFilterSubTool(c.filterPen);
            if (c.strength) {
                group.setStrength(c.strength);
                group.setBrightness(c.strength);
            }
            getCommandPanel().rebuildTool();
        }
        if (c.width) viewtest::setBrushDiameter(getCommandPanel(), c.width);
        switch (c.gesture) {
            case Gesture::click:
                mouse(QEvent::MouseButtonPress, 50, 10);
                mouse(QEvent::MouseButtonRelease, 50, 10);
                break;
            case Gesture::drag:
                // across the black square, the white and the red bar
                drag(12, 18, 70, 56);
                break;
            case Gesture::corners:
                // a click at each corner, a double click at the last
                for (const QPoint& p : {QPoint(12, 18), QPoint(70, 18), QPoint(70, 56)}) {
                    mouse(QEvent::MouseButtonPress, p.x(), p.y());
                    mouse(QEvent::MouseButtonRelease, p.x(), p.y());
                }
                mouse(QEvent::MouseButtonPress, 12, 56);
                mouse(QEvent::MouseButtonRelease, 12, 56);
                mouse(QEvent::MouseButtonDblClick, 12, 56);
                mouse(QEvent::MouseButtonRelease, 12, 56);
                break;
        }
        app->runIdleNow();
        const Seen done = seen(root);
        EXPECT_FALSE(done == was) << "the tool changed what is seen";
        EXPECT_TRUE(doc->IsModified()) << "marked changed";
        ASSERT_TRUE(enabled(kUndo));
        ASSERT_TRUE(route(kUndo));
        EXPECT_TRUE(seen(root) == was) << "one Undo gives back exactly what was there";
        EXPECT_FALSE(doc->IsModified()) << "and the document is as opened";
        ASSERT_TRUE(enabled(kRedo));
        ASSERT_TRUE(route(kRedo));
        EXPECT_TRUE(seen(root) == done) << "Redo gives the stroke again";
        // the panel outlives the program's start: its settings as they were
        if (c.width) viewtest::setBrushDiameter(getCommandPanel(), 0);
        if (c.filterPen) {
            JQ::DataCmdParaBase& group = *getCommandPanel().recordOf(c.tool);
            group.setStrength(1);
            group.setBrightness(0);
            group.setFilterSubTool(2761);
        }
        stop();
    }
}

}  // namespace
