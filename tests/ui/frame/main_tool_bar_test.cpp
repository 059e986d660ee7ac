// The main tool bar's zoom box: the text it shows for a view's zoom, its idle-time state and
// when it applies a zoom to the view it serves.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/frame/frame_test_world.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/window_activation.h"

namespace {

using frame_test::fakes;
using frame_test::FrameWorld;

// Drives the frame's zoom box inside a FrameWorld and reads the results from the bar and from
// fakes(), which supplies a view's zoom and records the views a zoom was applied to. The tests go
// from the text conversion, through the idle refresh that picks the served view, to the loss of
// focus that applies the typed text. A view has to be served, through setZoomText or
// updateZoomBox, before losing the focus applies anything. This flag sits at namespace scope so
// that the printing hook's lambda can read it without a capture.
bool toolBarTestPrinting = false;

TEST(MainToolBarZoom, TheTextIsTheGuardedWholePercent) {
    // Expected texts: the percentages written out by hand; the guard keeps a factor stored just
    // below a whole percent (0.29 is 0.28999...) from showing one less.
    struct Case {
        // A factor, 1.0 being 100 percent. 0.9999999776482582 lies about 0.0000022 of a percent
        // below 100 and must still read 100, while 2.555, about 255.5 percent, must stay 255: the
        // guard has to be tiny, not a rounding to nearest.
        double zoom;
        const char* want;
    } cases[] = {{0.29, "29"},
                 {0.57, "57"},
                 {1.0, "100"},
                 {16.0, "1600"},
                 {0.05, "5"},
                 {0.333, "33"},
                 {0.9999999776482582, "100"},
                 {2.555, "255"}};
    FrameWorld world;
    CcMainToolBar& bar = world.frame.mainToolBar();
    for (const Case& c : cases) {
        EXPECT_EQ(zoomBoxTextOf(c.zoom), QString::fromLatin1(c.want)) << c.zoom;
        // A null view writes the text without making the box serve a view.
        bar.setZoomText(nullptr, c.zoom);
        EXPECT_EQ(bar.zoomBoxText(), QString::fromLatin1(c.want)) << c.zoom;
    }
    EXPECT_FALSE(bar.updatingZoomBox());
}

TEST(MainToolBarZoom, IdleUpdateFollowsTheActiveViewAndItsPrinting) {
    FrameWorld world;
    CcMainToolBar& bar = world.frame.mainToolBar();
    QComboBox* box = bar.zoomBox();

    bar.updateZoomBox();
    EXPECT_FALSE(box->isEnabled()) << "no document";
    EXPECT_EQ(bar.zoomBoxView(), nullptr);

    CDocument* document = world.open();
    QApplication::processEvents();
    CView* view = document->views().front();
    fakes().zoom[view] = 0.29;
    // Puts 100 in the box, so the 29 expected next can come only from the idle update reading the
    // view's zoom.
    bar.setZoomText(nullptr, 1.0);  // the box serves nobody yet
    bar.updateZoomBox();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(bar.zoomBoxText(), "29") << "a newly active view shows its zoom";
    EXPECT_EQ(bar.zoomBoxView(), view);

    // 77 differs from the view's 29 percent, so a second write by the update would show.
    box->setEditText("77");
    bar.updateZoomBox();
    EXPECT_EQ(bar.zoomBoxText(), "77") << "the view it already serves is not written again";

    // The copy puts the replaced printing hook back at the end of the test.
    const FrameLinks saved = frameLinks();
    frameLinks().isPreparingPrint = [](CView&) { return toolBarTestPrinting; };
    toolBarTestPrinting = true;
    // Gives the update a selection to clear when it disables the box.
    box->lineEdit()->selectAll();
    ASSERT_TRUE(box->lineEdit()->hasSelectedText());
    bar.updateZoomBox();
    EXPECT_FALSE(box->isEnabled()) << "while the view prepares printing";
    EXPECT_FALSE(box->lineEdit()->hasSelectedText());
    EXPECT_EQ(bar.zoomBoxView(), view);
    toolBarTestPrinting = false;
    bar.updateZoomBox();
    EXPECT_TRUE(box->isEnabled());
    frameLinks() = saved;
}

TEST(MainToolBarZoom, LosingTheFocusAppliesTheTextToTheServedViewOnly) {
    FrameWorld world;
    CcMainToolBar& bar = world.frame.mainToolBar();
    ASSERT_NE(bar.zoomBox()->onKillFocus, nullptr);
    bar.setZoomText(nullptr, 1.0);
    // Called directly, so this test needs neither an active window nor real focus.
    bar.zoomBox()->onKillFocus();
    EXPECT_TRUE(fakes().zoomApplied.empty()) << "no view served";

    CDocument* document = world.open();
    QApplication::processEvents();
    CView* view = document->views().front();
    bar.setZoomText(view, 1.0);
    bar.zoomBox()->setEditText("200");
    bar.zoomBox()->onKillFocus();
    EXPECT_EQ(fakes().zoomApplied, (std::vector<const CView*>{view}));
}

TEST(MainToolBarZoom, ReturnAndAChosenItemHandTheFocusBackWhichAppliesTheZoom) {
    FrameWorld world;
    CDocument* document = world.open();
    QApplication::processEvents();
    // From here on real focus moves are tested, and those need the frame to be the active window.
    ASSERT_TRUE(frame_test::activateForTest(world.frame));
    CView* view = document->views().front();
    CMDIChildWnd* child = world.frame.MDIGetActive();
    ASSERT_NE(child, nullptr);
    CcMainToolBar& bar = world.frame.mainToolBar();
    CcZoomComboBox* box = bar.zoomBox();
    ASSERT_EQ(bar.zoomBoxView(), view);
    const auto focusInDocument = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == child || child->isAncestorOf(focus));
    };

    struct Step {
        const char* why;
        bool chooseItem;  // else Return typed
        bool autoRepeat;
        // Also stands for where the focus ends: 1 means back in the document, 0 means still in the
        // box.
        size_t wantApplied;
    } steps[] = {
        {"Return", false, false, 1},
        {"a held Return repeats nothing", false, true, 0},
        {"item 2 chosen from the list", true, false, 1},
    };
    // Losing the focus with a text that names an item must not count as choosing that item.
    int chosen = 0;
    QObject::connect(box, &QComboBox::activated, [&] { ++chosen; });
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        fakes().zoomApplied.clear();
        chosen = 0;
        box->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        box->setEditText("50");
        if (s.chooseItem) {
            // Emitting the signal by hand already counts once in chosen, so a total of 1 proves
            // that the focus loss it causes adds no second choice.
            box->activated(2);
            EXPECT_EQ(bar.zoomBoxText(), "400");
        } else {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(),
                          s.autoRepeat);
            QApplication::sendEvent(box, &key);
            EXPECT_EQ(box->count(), 7) << "Return never inserts the text as an item";
        }
        EXPECT_EQ(chosen, s.chooseItem ? 1 : 0);
        QApplication::processEvents();
        EXPECT_EQ(fakes().zoomApplied.size(), s.wantApplied);
        EXPECT_EQ(focusInDocument(), s.wantApplied == 1);
    }
}

}  // namespace
