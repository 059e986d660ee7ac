// The Edit, Select and Arrange commands as a user meets them, each over a selection dragged with
// the rectangle selection tool on a picture just opened: the command changes the picture, the
// selection or the floats; the document is marked changed; one Undo gives back exactly what
// was there, pixels, selection and floats, and leaves the document unchanged again; Redo gives
// the command's result again.
#include <QScreen>
#include <QWindow>

#include "tests/ui/app/question_answerer.h"
#include "tests/ui/app/sweep_pinsel_support.h"

namespace {

using namespace sweeppinsel;
using SweepPinselEditTest = SweepPinselTest;

struct PinselEditCase {
    const char* name;
    uint32_t command;
    // what comes before the command, after the selection (a float made, a copy taken): part of
    // the history the check starts from
    std::vector<uint32_t> before;
    bool dialog = false;
    // typed into the dialog's first field
    const char* typed = "";
};

// Every command that changes a document from the Edit, Select and Arrange menus over a
// selection, with Undo and Redo. Each starts the program afresh.
TEST_F(SweepPinselEditTest, EachCommandIsOneStepThatMarksTheDocumentAndUndoesExactly) {
    const PinselEditCase cases[] = {
        {"cut", 57635, {}},
        {"clear", 57632, {}},
        {"paste", 57637, {kCopy}},
        {"paste into selection", 33103, {kCopy}},
        {"duplicate", 33104, {}},
        {"select all", 33501, {}},
        {"deselect", 33502, {}},
        {"invert", 33504, {}},
        {"grow", 33506, {}},
        {"similar colour", 33507, {}},
        {"selection to float", 33508, {}},
        {"selection to pierced float", 33509, {}},
        {"float to selection", 33510, {33508}},
        {"feather", 33511, {}, true, "6"},
        {"border", 33512, {}, true},
        {"extend", 33513, {}, true},
        {"shrink", 33514, {}, true},
        {"mirror left-right", 33301, {}},
        {"mirror top-bottom", 33302, {}},
        {"turn 180", 33303, {}},
        {"turn 90", 33304, {}},
        {"turn 270", 33305, {}},
        {"mirror a float", 33301, {33508}},
        {"turn a float", 33304, {33508}},
        {"clear a float", 57632, {33508}},
    };
    for (const PinselEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZudDoc* doc = start();
        ASSERT_NE(doc, nullptr);
        JQ::FBitmapRoot& root = *doc->state.root;
        getCommandPanel().selectTool(kToolSelectRect);
        drag(15, 15, 35, 45);
        for (uint32_t first : c.before) {
            ASSERT_TRUE(enabled(first)) << first;
            ASSERT_TRUE(route(first)) << first;
        }
        const bool modifiedBefore = doc->IsModified();
        const Seen was = seen(root);
        ASSERT_TRUE(enabled(c.command)) << "enabled over a selection";
        {
            DialogConfirmer confirm(QString::fromUtf8(c.typed));
            ASSERT_TRUE(route(c.command));
            ASSERT_TRUE(pumpUntil([doc] { return doc->busy == 0; }));
            EXPECT_EQ(confirm.confirmed, c.dialog ? 1 : 0);
        }
        const Seen done = seen(root);
        EXPECT_FALSE(done == was) << "the command changed what is seen";
        EXPECT_TRUE(doc->IsModified()) << "marked changed";
        ASSERT_TRUE(enabled(kUndo));
        ASSERT_TRUE(route(kUndo));
        EXPECT_TRUE(seen(root) == was) << "one Undo gives back exactly what was there";
        EXPECT_EQ(doc->IsModified(), modifiedBefore) << "and the mark it had";
        ASSERT_TRUE(enabled(kRedo));
        ASSERT_TRUE(route(kRedo));
        EXPECT_TRUE(seen(root) == done) << "Redo gives the command's result again";
        EXPECT_TRUE(doc->IsModified());
        stop();
    }
}

struct HandleCase {
    const char* name;
    uint32_t command;
    // the handle pressed, as a point of the floats' box (left, top, right, bottom), and the drag
    QPoint (*handle)(int32_t l, int32_t t, int32_t r, int32_t b);
    QPoint by;
};

// The Arrange menu's handle transforms over a selection: a handle dragged, then a click inside
// the outline applies the transform as one step with the lifting of the pixels (one Undo gives
// the picture and the selection back); a click outside abandons it and puts everything back,
// leaving no step.
TEST_F(SweepPinselEditTest, AHandleTransformAppliesInsideAndAbandonsOutside) {
    const HandleCase cases[] = {
        {"resize",
         33308,
         [](int32_t, int32_t, int32_t r, int32_t b) { return QPoint(r, b); },
         {20, 0}},
        {"rotate",
         33306,
         [](int32_t, int32_t, int32_t r, int32_t b) { return QPoint(r, b); },
         {-8, 12}},
        {"free",
         33311,
         [](int32_t, int32_t, int32_t r, int32_t b) { return QPoint(r, b); },
         {10, 6}},
        {"slant",
         33309,
         [](int32_t l, int32_t, int32_t r, int32_t b) { return QPoint((l + r + 1) / 2, b); },
         {10, 0}},
        {"trapezoid",
         33310,
         [](int32_t l, int32_t, int32_t r, int32_t b) {
             return QPoint(l + (r - l + 1) * 3 / 4, b);
         },
         {0, 6}},
    };
    for (const HandleCase& c : cases)
        for (const bool apply : {true, false}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(apply ? "applied" : "abandoned");
            CZudDoc* doc = start();
            ASSERT_NE(doc, nullptr);
            JQ::FBitmapRoot& root = *doc->state.root;
            getCommandPanel().selectTool(kToolSelectRect);
            drag(15, 15, 35, 45);
            const Seen was = seen(root);
            ASSERT_TRUE(enabled(c.command));
            ASSERT_TRUE(route(c.command));
            ASSERT_EQ(root.editList.count, 1) << "the selection lifted into a float";
            const JQ::FBitmap& f = *root.editList[0];
            const int32_t l = f.offset.x, t = f.offset.y, r = l + f.width - 1, b = t + f.height - 1;
            const QPoint at = c.handle(l, t, r, b);
            drag(at.x(), at.y(), at.x() + c.by.x(), at.y() + c.by.y());
            ASSERT_NE(view->getPinsel().activeAid(), nullptr)
                << "the handle's drag leaves it pending";
            if (apply) {
                mouse(QEvent::MouseButtonPress, 25, 25);
                mouse(QEvent::MouseButtonRelease, 25, 25);
                app->runIdleNow();  // the finished transform retires
                ASSERT_EQ(root.editList.count, 1);
                const JQ::FBitmap& g = *root.editList[0];
                EXPECT_NE(std::tuple(g.offset.x, g.offset.y, g.width, g.height),
                          std::tuple(l, t, r - l + 1, b - t + 1))
                    << "the float took the handle's drag";
                const Seen done = seen(root);
                EXPECT_FALSE(done == was);
                EXPECT_TRUE(doc->IsModified());
                ASSERT_TRUE(route(kUndo));
                EXPECT_TRUE(seen(root) == was) << "one Undo: pixels, selection and no float";
                ASSERT_TRUE(route(kRedo));
                EXPECT_TRUE(seen(root) == done);
            } else {
                mouse(QEvent::MouseButtonPress, 90, 5);
                mouse(QEvent::MouseButtonRelease, 90, 5);
                app->runIdleNow();
                EXPECT_TRUE(seen(root) == was) << "everything as it was";
                // the step before is the selection's own
                ASSERT_TRUE(route(kUndo));
                const Seen unselected = seen(root);
                EXPECT_TRUE(unselected.colour == was.colour);
                EXPECT_TRUE(unselected.coverage == was.coverage);
                EXPECT_EQ(std::count(unselected.selected.begin(), unselected.selected.end(), 0),
                          kPinselWidth * kPinselHeight);
            }
            stop();
        }
}

}  // namespace

namespace {

using namespace sweeppinsel;
using SweepPinselEditTest = SweepPinselTest;

// 縮小 of a small selection by more than it holds: the user is told "有効な選択範囲ができません
// でした。", the selection stays as it was and no step is added.
TEST_F(SweepPinselEditTest, ASelectionShrunkToNothingIsRefusedWithTheMessage) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    getCommandPanel().selectTool(kToolSelectRect);
    drag(40, 10, 44, 14);
    const Seen was = seen(root);
    ASSERT_TRUE(std::count(was.selected.begin(), was.selected.end(), 0) <
                kPinselWidth * kPinselHeight);
    appuitest::QuestionAnswerer answer(QMessageBox::Ok);
    DialogConfirmer confirm(QStringLiteral("16"));
    ASSERT_TRUE(route(33514));
    EXPECT_EQ(confirm.confirmed, 1);
    EXPECT_EQ(answer.texts, std::vector<std::string>{"有効な選択範囲ができませんでした。"});
    EXPECT_TRUE(seen(root) == was) << "the selection as it was";
    // the one step is the selection's own
    ASSERT_TRUE(route(kUndo));
    const Seen undone = seen(root);
    EXPECT_EQ(std::count(undone.selected.begin(), undone.selected.end(), 0),
              kPinselWidth * kPinselHeight);
}

}  // namespace

namespace {

using namespace sweeppinsel;
using SweepPinselEditTest = SweepPinselTest;

// The pixels of the view as its window shows them (the window's backing store, not a fresh
// paint of the view) that differ from white in the 14 x 7 band just above a document point.
int32_t shownMarksAbove(CZudView& view, int32_t x, int32_t y) {
    const QImage window = view.screen()->grabWindow(view.window()->winId()).toImage();
    const QPoint at = view.mapTo(view.window(), QPoint(0, 0));
    const ViewPoint o = view.centringOffset();
    const ViewPoint s = view.scrollOrigin();
    int32_t marks = 0;
    for (int32_t dy = -7; dy < 0; ++dy)
        for (int32_t dx = -7; dx < 7; ++dx) {
            const QPoint p = at + QPoint(x + dx - o.x - s.x, y + dy - o.y - s.y);
            marks += window.rect().contains(p) && (window.pixel(p) & 0xFFFFFF) != 0xFFFFFF;
        }
    return marks;
}

// The handle squares of a transform go from the screen once the transform is applied: the
// window is repainted where the engine's outlines were taken away even when no tile is redrawn.
TEST_F(SweepPinselEditTest, TheHandlesLeaveTheScreenWhenTheTransformIsApplied) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    getCommandPanel().selectTool(kToolSelectRect);
    drag(15, 15, 35, 45);
    ASSERT_TRUE(route(33308));
    ASSERT_EQ(root.editList.count, 1);
    const int32_t l = root.editList[0]->offset.x, t = root.editList[0]->offset.y;
    const auto redraw = [this] {
        while (view->drawProgressive(1000, false) > 0) {
        }
    };
    redraw();
    ASSERT_TRUE(pumpUntil([&] { return shownMarksAbove(*view, l, t) > 0; }))
        << "the top-left handle square is shown";
    mouse(QEvent::MouseButtonPress, 25, 25);
    mouse(QEvent::MouseButtonRelease, 25, 25);
    // The program's own timers go on: the applied pixels are drawn and the finished transform
    // retires at the tool timer's tick.
    ASSERT_TRUE(pumpUntil([&] { return view->getPinsel().pendingAid() == nullptr; }));
    EXPECT_TRUE(pumpUntil([&] { return shownMarksAbove(*view, l, t) == 0; }, 2000))
        << "the square is gone from the window: " << shownMarksAbove(*view, l, t);
}

}  // namespace
