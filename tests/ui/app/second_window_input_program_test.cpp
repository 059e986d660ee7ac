// A picture's second window (ｳｨﾝﾄﾞｳ > 新しいｳｨﾝﾄﾞｳを開く, then 並べて表示) takes input as its first
// window does: the pointer goes through the window system, as a user's hand gives it, so the
// window that holds the mouse is the one that gets the drag. A gesture in it acts along the whole
// drag, ends with it and lets the mouse go; and a gesture still held when its document closes
// leaves nothing behind for the next document or for the program's end.
#include <QAbstractButton>
#include <QTest>
#include <QWindow>

#include "engine/stroke/drafter/pinsel_drafter.h"
#include "engine/stroke/path_dump.h"
#include "tests/ui/app/question_answerer.h"
#include "tests/ui/app/sweep_pinsel_support.h"

namespace second_window_input_test {

using namespace sweeppinsel;

constexpr uint32_t kTileWindows = 57651;
constexpr int32_t kToolDirectSelect = 2628, kPathRectangle = 2630, kToolEraser = 2603,
                  kToolLine = 2591, kToolFilledRectangle = 2597, kToolSelectEllipse = 2588,
                  kToolSelectPolygon = 2589, kToolLasso = 2590;

class SecondWindowInput : public SweepPinselTest {
  protected:
    // The program on the sweeps' picture with a second window of it, tiled beside the first and
    // active; false when it did not come up.
    bool startWithSecondWindow() {
        doc = start();
        if (!doc) return false;
        // A bare view of an earlier test in this process may have made the engine before the
        // path code installed its drafter, as the program's own start never does.
        UZudPinsel& engine = getPinsel();
        if (!dynamic_cast<JQ::Pinsel::PathDrafter*>(engine.drafter.get()))
            engine.drafter.reset(JQ::Pinsel::makeDrafter(engine));
        first = view;
        if (!route(kNewWindow) || !route(kTileWindows)) return false;
        second = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!second || second == first || second->GetDocument() != doc) return false;
        view = second;
        return pumpUntil([&] { return second->isActiveView() && !second->activationPending(); });
    }

    // A pointer event at a document point of the view through the main window's system window.
    static void hand(CZudView& on, QEvent::Type type, int32_t x, int32_t y,
                     Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const ViewPoint o = on.centringOffset();
        const ViewPoint s = on.scrollOrigin();
        QWidget* top = on.window();
        QWindow* window = top->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint at = on.mapTo(top, QPoint(x - o.x - s.x, y - o.y - s.y));
        if (type == QEvent::MouseButtonPress)
            QTest::mousePress(window, button, mods, at);
        else if (type == QEvent::MouseButtonRelease)
            QTest::mouseRelease(window, button, mods, at);
        else
            QTest::mouseMove(window, at);
    }

    // Press at the first point, moves through the others, release at the last.
    void handDrag(CZudView& on, std::initializer_list<QPoint> path) {
        const QPoint start = *path.begin();
        hand(on, QEvent::MouseButtonPress, start.x(), start.y());
        for (const QPoint& p : path) hand(on, QEvent::MouseMove, p.x(), p.y());
        const QPoint end = *(path.end() - 1);
        hand(on, QEvent::MouseButtonRelease, end.x(), end.y());
    }

    // What is seen at one document pixel: colour, coverage and selection.
    static std::tuple<uint16_t, uint16_t, uint16_t, uint16_t, uint8_t> at(const Seen& s, QPoint p) {
        const size_t i = size_t(p.y()) * kPinselWidth + size_t(p.x());
        return {s.colour[i * 3], s.colour[i * 3 + 1], s.colour[i * 3 + 2], s.coverage[i],
                s.selected[i]};
    }

    // Every path of the picture, as text.
    static std::string paths(JQ::FBitmapRoot& root) {
        std::string all;
        for (int32_t i = 0; i < root.paths.count; ++i)
            all += root.paths[i] ? JQ::FStroke::describePath(*root.paths[i]) : "-";
        return all;
    }

    CZudDoc* doc = nullptr;
    CZudView* first = nullptr;
    CZudView* second = nullptr;
};

TEST_F(SecondWindowInput, EachToolsDragActsAlongTheDragAndEndsWithIt) {
    ASSERT_TRUE(startWithSecondWindow());
    JQ::FBitmapRoot& root = *doc->state.root;
    struct Case {
        const char* name;
        int32_t tool;
        // a pixel the drag reaches only after its press: on the path for the pens, inside the
        // shape for the shapes and selections
        QPoint probe;
        int32_t operation = 0;    // when not the tool's own: the lasso's 1 draws by dragging
        int32_t pathSubTool = 0;  // the path tool's: the drag draws a path, no pixel
    };
    const Case cases[] = {
        {"brush", viewtest::kToolBrush, {41, 18}},
        {"eraser", kToolEraser, {41, 18}},
        {"line", kToolLine, {41, 37}},
        {"filled rectangle", kToolFilledRectangle, {41, 37}},
        {"select rectangle", kToolSelectRect, {41, 37}},
        {"select ellipse", kToolSelectEllipse, {41, 37}},
        {"lasso", kToolLasso, {60, 25}, 1},
        {"path rectangle", kToolDirectSelect, {}, 0, kPathRectangle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        getCommandPanel().selectTool(c.tool);
        if (c.pathSubTool) {
            // the sub-tool's button on the option box (its id + 9), as a user picks it
            QAbstractButton* subTool = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QString::number(c.pathSubTool + 9) && w->isVisible())
                    subTool = dynamic_cast<QAbstractButton*>(w);
            ASSERT_NE(subTool, nullptr);
            subTool->click();
        } else {
            ASSERT_EQ(viewtest::currentToolId(), c.tool);
        }
        if (c.tool == viewtest::kToolBrush || c.tool == kToolEraser)
            viewtest::setBrushDiameter(getCommandPanel(), 5);
        JQ::DataCmdParaBase& record = *getCommandPanel().currentRecord();
        if (c.operation) {
            record.setOperation(c.operation);
            getCommandPanel().rebuildTool();
        }
        const Seen was = seen(root);
        const std::string pathsWere = paths(root);
        const int32_t steps = doc->state.undo.undoCount();
        handDrag(*second, {{12, 18}, {41, 18}, {70, 18}, {70, 56}});
        app->runIdleNow();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the drag let the mouse go";
        const Seen done = seen(root);
        if (c.pathSubTool) {
            EXPECT_NE(paths(root), pathsWere) << "the drag drew a path";
        } else {
            EXPECT_NE(at(done, c.probe), at(was, c.probe)) << "the tool acted along the drag";
        }
        EXPECT_EQ(doc->state.undo.undoCount(), steps + 1) << "the drag ended as one step";
        // The pointer over the window with no button held changes nothing more.
        hand(*second, QEvent::MouseMove, 30, 40);
        hand(*second, QEvent::MouseMove, 80, 40);
        EXPECT_TRUE(seen(root) == done);
        if (c.tool == viewtest::kToolBrush || c.tool == kToolEraser)
            viewtest::setBrushDiameter(getCommandPanel(), 0);
        // the lasso's first operation is its clicks
        if (c.operation) record.setOperation(0);
        if (doc->state.undo.undoCount() > steps) {
            ASSERT_TRUE(route(kUndo));
        }
        ASSERT_TRUE(seen(root) == was) << "back to the picture for the next tool";
        ASSERT_EQ(paths(root), pathsWere);
    }
}

TEST_F(SecondWindowInput, ZoomToolAndBorrowedToolsWorkInTheWindowTheyAreUsedIn) {
    ASSERT_TRUE(startWithSecondWindow());
    JQ::CCommandPanel& panel = getCommandPanel();
    // The loupe's click zooms the window clicked, not the first one.
    panel.selectTool(viewtest::kToolLoupe);
    hand(*second, QEvent::MouseButtonPress, 48, 32);
    hand(*second, QEvent::MouseButtonRelease, 48, 32);
    EXPECT_GT(second->zoomFactor(), 1.0);
    EXPECT_EQ(first->zoomFactor(), 1.0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The right button lends the eyedropper: it picks the black of the square under it, and at
    // the release the brush is the tool again.
    panel.selectTool(viewtest::kToolBrush);
    viewtest::setDrawingColor(panel, 255, 0, 0);
    second->resetZoom();
    hand(*second, QEvent::MouseButtonPress, 25, 25, Qt::RightButton);
    hand(*second, QEvent::MouseButtonRelease, 25, 25, Qt::RightButton);
    EXPECT_EQ(viewtest::currentToolId(), viewtest::kToolBrush) << "the lent tool went back";
    EXPECT_EQ(second->temporaryTool(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    JQ::FColor16 picked;
    panel.colour().color1As16(picked);
    EXPECT_EQ(picked.red, 0);
    // The eyedropper chosen as the tool does the same with the left button.
    viewtest::setDrawingColor(panel, 255, 0, 0);
    panel.selectTool(viewtest::kToolEyedropper);
    hand(*second, QEvent::MouseButtonPress, 25, 25);
    hand(*second, QEvent::MouseButtonRelease, 25, 25);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    panel.colour().color1As16(picked);
    EXPECT_EQ(picked.red, 0);
}

TEST_F(SecondWindowInput, AFloatMovesWithTheDragAndTheKeysOfTheWindowItIsIn) {
    ASSERT_TRUE(startWithSecondWindow());
    JQ::FBitmapRoot& root = *doc->state.root;
    getCommandPanel().selectTool(kToolSelectRect);
    handDrag(*second, {{20, 10}, {50, 40}});
    ASSERT_TRUE(route(kToFloat));
    ASSERT_EQ(root.editList.count, 1);
    const JQ::FBitmap& lifted = *root.editList[0];
    const ViewPoint was{lifted.offset.x, lifted.offset.y};
    // Dragged from inside by (10, 5): the float follows, and stays a float of this picture.
    handDrag(*second, {{30, 30}, {35, 32}, {40, 35}});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ASSERT_EQ(root.editList.count, 1);
    EXPECT_EQ(root.editList[0]->offset.x, was.x + 10);
    EXPECT_EQ(root.editList[0]->offset.y, was.y + 5);
    // Right, pressed in the window, moves it one more pixel.
    QTest::keyClick(second->window()->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(root.editList[0]->offset.x, was.x + 11);
}

// A gesture still held when its document closes (the window's close key while the button is
// down, a shape of several clicks not yet closed): another picture opened after it takes its
// own gestures afresh, and the program ends cleanly, also when it ends with the gesture held.
TEST_F(SecondWindowInput, AGestureHeldWhenItsDocumentGoesLeavesNothingBehind) {
    QImage other(kPinselWidth, kPinselHeight, QImage::Format_RGB32);
    other.fill(qRgb(255, 255, 255));
    const std::filesystem::path otherPath = files() / "other.png";
    ASSERT_TRUE(other.save(QString::fromStdString(otherPath.string())));
    struct Case {
        const char* name;
        int32_t tool;
        bool secondWindow;
        bool quit;  // the program ends with the gesture held
    };
    const Case cases[] = {
        {"a brush drag in the second window", viewtest::kToolBrush, true, false},
        {"a brush drag in the only window", viewtest::kToolBrush, false, false},
        {"a polygon of two corners", kToolSelectPolygon, true, false},
        {"a brush drag at the program's end", viewtest::kToolBrush, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.secondWindow) {
            ASSERT_TRUE(startWithSecondWindow());
        } else {
            doc = start();
            ASSERT_NE(doc, nullptr);
        }
        CZudView& on = *view;
        QWindow* window = on.window()->windowHandle();
        getCommandPanel().selectTool(c.tool);
        hand(on, QEvent::MouseButtonPress, 12, 18);
        if (c.tool == kToolSelectPolygon) {
            hand(on, QEvent::MouseButtonRelease, 12, 18);
            hand(on, QEvent::MouseButtonPress, 70, 18);
            hand(on, QEvent::MouseButtonRelease, 70, 18);
        } else {
            hand(on, QEvent::MouseMove, 41, 18);
        }
        appuitest::QuestionAnswerer no(QMessageBox::No);
        if (c.quit) {
            stop();
            continue;
        }
        ASSERT_TRUE(route(kFileClose));
        ASSERT_EQ(app->m_pMainWnd->GetActiveDocument(), nullptr);
        // What the held drag drew is a change: the close asked about it.
        if (c.tool != kToolSelectPolygon) {
            EXPECT_EQ(no.texts.size(), 1u);
        }
        // The hand lets go of the button over the grey area.
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 60));
        auto* next = dynamic_cast<CZudDoc*>(app->OpenDocumentFile(otherPath.c_str()));
        ASSERT_NE(next, nullptr);
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        JQ::FBitmapRoot& root = *next->state.root;
        const Seen was = seen(root);
        if (c.tool == kToolSelectPolygon) {
            // A triangle of its own: nothing of the two corners in the closed picture.
            hand(*view, QEvent::MouseButtonPress, 50, 40);
            hand(*view, QEvent::MouseButtonRelease, 50, 40);
            hand(*view, QEvent::MouseButtonPress, 90, 40);
            hand(*view, QEvent::MouseButtonRelease, 90, 40);
            hand(*view, QEvent::MouseButtonPress, 90, 60);
            hand(*view, QEvent::MouseButtonRelease, 90, 60);
            QTest::mouseDClick(window, Qt::LeftButton, {}, [&] {
                const ViewPoint o = view->centringOffset();
                return view->mapTo(view->window(), QPoint(90 - o.x, 60 - o.y));
            }());
            const Seen done = seen(root);
            EXPECT_NE(at(done, {85, 45}), at(was, {85, 45})) << "inside the new triangle";
            EXPECT_EQ(at(done, {40, 20}), at(was, {40, 20})) << "where the old corners were";
        } else {
            viewtest::setBrushDiameter(getCommandPanel(), 5);
            handDrag(*view, {{12, 40}, {48, 40}, {84, 40}});
            const Seen done = seen(root);
            EXPECT_NE(at(done, {48, 40}), at(was, {48, 40})) << "the new stroke paints";
            EXPECT_EQ(at(done, {41, 18}), at(was, {41, 18})) << "nothing of the old one";
            EXPECT_EQ(next->state.undo.undoCount(), 1) << "one step of its own";
            viewtest::setBrushDiameter(getCommandPanel(), 0);
        }
        stop();
    }
}

}  // namespace second_window_input_test
