// Input through the view: a brush stroke reaches the layer, one undo record and the screen at
// once; the right button lends the eyedropper and the hand and gives the tool back; a right
// press without a current tool and a click that activates the view do nothing.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTemporaryDir>

#include "app/native/doc_file_info.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "engine/display/display_settings.h"
#include "engine/tree/render/render_tile.h"
#include "platform/docview/message_event.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/status_readouts.h"
#include "ui/view/view_links.h"
#include "view_panel_tools.h"

namespace {

JQ::testing::ViewDocument whiteDocument(int32_t w, int32_t h) {
    return viewtest::uniformDocument(w, h, 0xFFFF, 0xFFFF, 0xFFFF);
}

// Delivers the event synchronously: sendEvent returns only after the view has handled it, so a
// check on the next line sees the result. The position is in the view's own coordinates, and the
// global one is derived from it.
void mouse(CZudView& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt leaves the button that caused a release out of the held set. A press or a move reports it
    // as held, which is what turns a move into a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(&view, &e);
}

// The composite's red sample at a document pixel.
uint16_t compositeRed(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    // Renders just the 64-pixel tile that holds the pixel. Clearing the low six bits gives the
    // tile's origin and keeping them gives the place inside it: for (50, 80) the tile starts at
    // (0, 64) and the sample is read at (50, 16).
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return colour.r.getPix(x & 63, y & 63);
}

// Device point of a document point of a centred image at 100 %.
QPoint devicePoint(const CZudView& view, int32_t x, int32_t y) {
    // The offset is subtracted, so it is negative for an image smaller than the client area: with
    // o.x at -70, document x 20 lands on device x 90.
    const ViewPoint o = view.centringOffset();
    return {x - o.x, y - o.y};
}

// The command panel is shared by the tests, so each test here starts from the same tool, an
// 8-pixel black brush, and hands the brush back afterwards even if it selected another tool or
// none.
class ZudViewInput : public ::testing::Test {
  protected:
    void SetUp() override {
        JQ::CCommandPanel& panel = getCommandPanel();
        panel.selectTool(viewtest::kToolBrush);
        viewtest::setBrushDiameter(panel, 8);
        viewtest::setDrawingColor(panel, 0, 0, 0);
    }
    void TearDown() override { getCommandPanel().selectTool(viewtest::kToolBrush); }
};

// The stroke runs along y 50 from x 20 to x 80, so (50, 50) lies in its middle, while (50, 80) is
// 30 pixels off, well beyond a brush 8 pixels wide.
TEST_F(ZudViewInput, BrushStrokePaintsTheLayerLeavesOneUndoRecordAndShowsAtOnce) {
    JQ::testing::ViewDocument doc = whiteDocument(160, 100);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    shown.settle();
    // Taken before the stroke, so the checks below measure what the stroke adds rather than
    // relying on an empty undo list.
    const int32_t before = shown.state.undo.undoCount();
    const uint64_t unchanged = shown.state.undo.position();
    mouse(view, QEvent::MouseButtonPress, devicePoint(view, 20, 50), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, devicePoint(view, 80, 50), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, devicePoint(view, 80, 50), Qt::LeftButton);
    const uint16_t painted = compositeRed(doc.root, 50, 50);
    // The limit is an eighth of the full range, which leaves room for a brush that does not reach
    // pure black.
    EXPECT_LT(painted, 0x2000) << "dark on the stroke's middle";
    EXPECT_EQ(compositeRed(doc.root, 50, 80), 0xFFFF) << "white away from it";
    EXPECT_EQ(shown.state.undo.undoCount(), before + 1);
    // The step on the ring is what marks the document changed; it is no change outside it.
    EXPECT_NE(shown.state.undo.position(), unchanged);
    EXPECT_FALSE(shown.state.modified);
    // The engine's redraw request drew the stroke into the back buffer without the timer.
    const QPoint p = devicePoint(view, 50, 50);
    // The high byte of the 16-bit sample is the level on the screen: 0x1FFF would show as 0x1F.
    // One channel is enough because black over white stays neutral grey.
    const int shownLevel = painted >> 8;
    EXPECT_EQ(view.backBuffer().pixel(p), qRgb(shownLevel, shownLevel, shownLevel));
}

TEST_F(ZudViewInput, RightButtonLendsTheEyedropperAndGivesTheBrushBack) {
    // Red differs between the halves, 0x1111 left of x 32 and 0x9999 from there on. The press at x
    // 40 must therefore yield 0x9999, which proves that the pick happened under the pointer.
    JQ::testing::ViewDocument doc = JQ::testing::ViewDocument(64, 64, [](int32_t x, int32_t) {
        return JQ::testing::ViewRgba{uint16_t(x < 32 ? 0x1111 : 0x9999), 0x2222, 0x3333, 0xFFFF};
    });
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    installViewLinks();
    mouse(view, QEvent::MouseButtonPress, devicePoint(view, 40, 10), Qt::RightButton);
    EXPECT_EQ(view.temporaryTool(), viewtest::kToolEyedropper);
    EXPECT_EQ(viewtest::currentToolId(), viewtest::kToolEyedropper);
    EXPECT_EQ(frameLinks().currentToolId(), viewtest::kToolEyedropper);
    // The frame's live pick: the first readout's colour becomes the colour record's first.
    ASSERT_GT(getPinsel().readouts.count, 0);
    const std::optional<ColorSpec> colour = eyedropperColor(*getPinsel().readouts[0], 1, 1, {});
    ASSERT_TRUE(colour.has_value());
    // The test plays the frame's part here and stores the picked colour itself. The checks after
    // the release then show that giving the tool back does not undo the colour.
    frameLinks().setDrawingColor(*colour);
    mouse(view, QEvent::MouseButtonRelease, devicePoint(view, 40, 10), Qt::RightButton);
    EXPECT_EQ(view.temporaryTool(), 0);
    EXPECT_EQ(viewtest::currentToolId(), viewtest::kToolBrush);
    JQ::FColor16 picked;
    getCommandPanel().colour().color1As16(picked);
    EXPECT_EQ(picked.red, 0x9999);
    EXPECT_EQ(picked.green, 0x2222);
    EXPECT_EQ(picked.blue, 0x3333);
}

TEST_F(ZudViewInput, ShiftRightDragMovesTheImageWithThePointer) {
    // Larger than the view in both directions, so both axes can scroll.
    JQ::testing::ViewDocument doc = whiteDocument(1000, 1000);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    view.scrollToPosition(100, 100);
    mouse(view, QEvent::MouseButtonPress, {150, 100}, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(view.temporaryTool(), viewtest::kToolHandId);
    EXPECT_TRUE(view.handDragging());
    // The pointer goes 30 left and 10 up, and the scroll origin moves the opposite way, from (100,
    // 100) to (130, 110), which keeps the same image point under the pointer.
    mouse(view, QEvent::MouseMove, {120, 90}, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(view.scrollOrigin(), (ViewPoint{130, 110}));
    mouse(view, QEvent::MouseButtonRelease, {120, 90}, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(view.handDragging());
    EXPECT_EQ(viewtest::currentToolId(), viewtest::kToolBrush);
}

TEST_F(ZudViewInput, RightPressWithoutACurrentToolAndTheActivatingClickDoNothing) {
    JQ::testing::ViewDocument doc = whiteDocument(64, 64);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    // Tool 0 leaves the panel without a current record, the state in which a right press has no
    // tool to give back later.
    getCommandPanel().selectTool(0);
    ASSERT_EQ(getCommandPanel().currentRecord(), nullptr);
    mouse(view, QEvent::MouseButtonPress, devicePoint(view, 10, 10), Qt::RightButton);
    EXPECT_EQ(view.temporaryTool(), 0);
    // A grab left behind would keep sending mouse input to this view although no temporary tool is
    // running.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    mouse(view, QEvent::MouseButtonRelease, devicePoint(view, 10, 10), Qt::RightButton);

    getCommandPanel().selectTool(viewtest::kToolBrush);
    // Clearing the last activated view and deactivating this one makes the next setActive(true)
    // count as a real activation, which leaves the activating click pending.
    CZudView::lastActivatedView = nullptr;
    view.setActive(false);
    getPinsel().modifiers = JQ::Pinsel::modShift | JQ::Pinsel::modControl;
    view.setActive(true);
    EXPECT_EQ(getPinsel().modifiers, 0) << "Shift and Ctrl held elsewhere are forgotten";
    // Without a pending activation the click below would be an ordinary brush click, and the white
    // pixel would prove nothing about activation.
    ASSERT_TRUE(view.activationPending());
    mouse(view, QEvent::MouseButtonPress, devicePoint(view, 10, 10), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, devicePoint(view, 10, 10), Qt::LeftButton);
    EXPECT_EQ(compositeRed(doc.root, 10, 10), 0xFFFF) << "the activating click paints nothing";
    // An absolute zero, since neither the right press nor the activating click may leave a record.
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
}

TEST_F(ZudViewInput, AutoScrollMovesByTheDistanceOutsideAndStopsInside) {
    // Wider than the view but lower than it, so only the horizontal axis can scroll.
    JQ::testing::ViewDocument doc = whiteDocument(1000, 120);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    view.scrollToPosition(50, 0);
    // The pointer is 30 beyond the right edge, so x goes from 50 to 80. The 10 above the top edge
    // have no effect.
    view.autoScrollTick({view.clientWidth() + 30, -10});
    EXPECT_EQ(view.scrollOrigin(), (ViewPoint{80, 0})) << "the vertical axis fits: stays 0";
    // 20 beyond the left edge takes x from 80 back to 60, and a y inside the client area adds
    // nothing.
    view.autoScrollTick({-20, 5});
    EXPECT_EQ(view.scrollOrigin().x, 60);
    // Inside on both axes: the origin stays where it is and the auto scroll is no longer armed.
    view.autoScrollTick({5, 5});
    EXPECT_EQ(view.scrollOrigin().x, 60);
    EXPECT_FALSE(view.autoScrollArmed());
}

TEST(ZudViewInputRules, TextResolutionAndKeyCodes) {
    // Zero and negative resolutions fall back to 72, while 1 is already accepted as given.
    for (auto [given, want] : {std::pair{0, 72}, {-5, 72}, {1, 1}, {300, 300}})
        EXPECT_EQ(CZudView::textResolution(given), want) << given;
    // A key without an engine code, such as A, gives 0.
    const std::pair<int, int32_t> keys[] = {{Qt::Key_Tab, 9},         {Qt::Key_Shift, 2000},
                                            {Qt::Key_Control, 2001},  {Qt::Key_PageUp, 2007},
                                            {Qt::Key_PageDown, 2008}, {Qt::Key_A, 0}};
    for (auto [key, want] : keys) EXPECT_EQ(CZudView::engineKeyCode(key), want) << key;
}

TEST(ZudViewMessages, WorkerMessagesSetAndClearBusyRedrawAndAlwaysAcknowledge) {
    JQ::testing::ViewDocument doc = viewtest::uniformDocument(100, 60, 0x7F7F, 0x7F7F, 0x7F7F);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    int acknowledged = 0;
    // The hook is static but captures a local counter by reference, so it must be cleared before
    // the test returns.
    CZudView::acknowledgeProgress = [&] { ++acknowledged; };
    MessageEvent busy(CZudView::kMsgBusy, 0, 1);
    QApplication::sendEvent(&view, &busy);
    EXPECT_EQ(shown.busy, 1);
    // Grabbing paints the widget at once, so the zero expected next comes from the busy state and
    // not from a view that was never painted.
    view.grab();
    EXPECT_EQ(view.drawProgressive(1000, false), 0) << "the timer leaves a busy document alone";
    MessageEvent progress(CZudView::kMsgProgress, 10, 100);
    QApplication::sendEvent(&view, &progress);
    EXPECT_EQ(acknowledged, 1);
    // The middle of the 300 by 200 view, which falls inside the centred 100 by 60 image. Its
    // 16-bit grey 0x7F7F shows as 0x7F.
    const QPoint centre(150, 100);
    EXPECT_EQ(view.backBuffer().pixel(centre), qRgb(0x7F, 0x7F, 0x7F))
        << "the preview's redraw draws while busy";
    MessageEvent done(CZudView::kMsgDone, 0, 0);
    QApplication::sendEvent(&view, &done);
    EXPECT_EQ(shown.busy, 0);
    CZudView::acknowledgeProgress = nullptr;
}

TEST(ZudViewTablet, PenPressureReachesThePointerEvents) {
    JQ::testing::ViewDocument doc = whiteDocument(64, 64);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    const QPointingDevice pen("pen", 201, QInputDevice::DeviceType::Stylus,
                              QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure,
                              1, 2);
    // Starts from full pressure, so the value checked below can only have come from the tablet
    // event.
    TabletInput::setLastPressure(TabletInput::kFullPressure);
    // The pen touching the surface (a hovering pen's moves carry no pressure).
    QTabletEvent tablet(QEvent::TabletMove, &pen, QPointF(150, 100), QPointF(150, 100), 0.25, 0, 0,
                        0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::LeftButton);
    QApplication::sendEvent(&view, &tablet);
    mouse(view, QEvent::MouseMove, {150, 100}, Qt::NoButton);
    EXPECT_EQ(TabletInput::lastPressure(), 16384) << "0.25 of the full axis, rounded";
    // Later mouse strokes would take the pen's last pressure: the brush now follows it.
    TabletInput::setLastPressure(TabletInput::kFullPressure);
}

// Minimal shell that reports whichever view the test puts in active. It does not own that view.
class ViewTestShell : public BookShell {
  public:
    BookView* activeView() override { return active; }
    BookView* active = nullptr;
};

TEST(ZudViewTools, LoupeClickZoomsInOneStepCentredOnThePoint) {
    JQ::testing::ViewDocument doc = whiteDocument(1000, 800);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    ViewTestShell shell;
    shell.active = &view;
    // The shell is a local object registered globally, so it has to be unregistered before the
    // test ends.
    setBookShell(&shell);
    getCommandPanel().selectTool(viewtest::kToolLoupe);
    mouse(view, QEvent::MouseButtonPress, {100, 80}, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, {100, 80}, Qt::LeftButton);
    EXPECT_EQ(view.zoomFactor(), 2.0);
    // Document point (100, 80) is now at the client centre (within a pixel of zoom).
    const ViewPoint centre = view.clientToDoc({view.clientWidth() / 2, view.clientHeight() / 2});
    EXPECT_NEAR(centre.x, 100, 1);
    EXPECT_NEAR(centre.y, 80, 1);
    setBookShell(nullptr);
    getCommandPanel().selectTool(viewtest::kToolBrush);
}

TEST(ZudViewTools, HandClickWithMoveToClickCentresTheClickedPoint) {
    JQ::testing::ViewDocument doc = whiteDocument(1000, 800);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& view = *shown.view;
    JQ::CCommandPanel& panel = getCommandPanel();
    panel.selectTool(viewtest::kToolHandId);
    // The setting lives in the shared tool record and outlasts the test, which is why it is set
    // back to 0 at the end.
    panel.currentRecord()->setMoveToClick(1);
    view.scrollToPosition(300, 200);
    // Press and release at the same point make this a click and not a drag of the image.
    mouse(view, QEvent::MouseButtonPress, {40, 30}, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, {40, 30}, Qt::LeftButton);
    // The clicked zoomed-image point (340, 230) comes to the client centre.
    EXPECT_EQ(view.scrollOrigin(),
              (ViewPoint{340 - view.clientWidth() / 2, 230 - view.clientHeight() / 2}));
    view.scrollToPosition(50, 50);
    // The clicked point is at x 55 in the image, less than half the client width, so centring it
    // would need a negative origin.
    mouse(view, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(view.scrollOrigin().x, 0) << "limited at the left edge";
    panel.currentRecord()->setMoveToClick(0);
    panel.selectTool(viewtest::kToolBrush);
}

TEST(ZudViewDocument, BrushOnAnOpenedDocumentPaintsItsCurrentLayerAndRedrawsAtOnce) {
    QTemporaryDir dir;
    const QString png = dir.filePath("white.png");
    QImage white(120, 90, QImage::Format_RGB888);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(png));
    installViewLinks();
    CZudDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(png.toLocal8Bit().constData()));
    viewtest::app();
    JQ::setDisplayColorMode(JQ::displayModeNone);
    JQ::CCommandPanel& panel = getCommandPanel();
    panel.selectTool(viewtest::kToolBrush);
    viewtest::setBrushDiameter(panel, 8);
    viewtest::setDrawingColor(panel, 0, 0, 0);
    {
        // The view sits in an inner block so that it is destroyed before the document it is
        // attached to.
        CZudView view;
        view.attachDocument(&doc);
        view.resize(300, 200);
        view.show();
        view.OnInitialUpdate();
        // Naming this view as the last activated one beforehand keeps the activation from holding
        // back the first click, so the stroke below really paints.
        CZudView::lastActivatedView = &view;
        view.OnActivateView(true);
        const QString caption = view.updateTitle();
        EXPECT_TRUE(caption.startsWith(QStringLiteral("white.png ("))) << caption.toStdString();
        // An opened file's layer carries an opacity plane, so it shows as transparent.
        EXPECT_TRUE(caption.endsWith(QStringLiteral(",透明,100%,RGB,8)"))) << caption.toStdString();
        EXPECT_EQ(doc.GetTitle(), caption.toStdString()) << "the caption is the document's title";
        view.grab();
        // Draws until nothing is left, so a changed pixel after the stroke comes from the stroke's
        // own redraw.
        while (view.drawProgressive(1000, false) > 0) {
        }
        mouse(view, QEvent::MouseButtonPress, devicePoint(view, 20, 45), Qt::LeftButton);
        mouse(view, QEvent::MouseMove, devicePoint(view, 90, 45), Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, devicePoint(view, 90, 45), Qt::LeftButton);
        EXPECT_LT(compositeRed(*doc.state.root, 50, 45), 0x2000);
        // Opening the file leaves no undo record, so the stroke's is the first.
        EXPECT_EQ(doc.state.undo.undoCount(), 1);
        EXPECT_TRUE(doc.IsModified());
        const int level = compositeRed(*doc.state.root, 50, 45) >> 8;
        EXPECT_EQ(view.backBuffer().pixel(devicePoint(view, 50, 45)), qRgb(level, level, level))
            << "redrawn through the document's view at once";
    }
}

}  // namespace
