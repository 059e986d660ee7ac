// The tone-curve window driven by mouse events on a recording parent: inserting, dragging and
// removing points, the 20-point limit, hover notifications, channel and mode switches, painting,
// and the editor's own cursors.
#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "platform/controls/control_notify.h"
#include "ui/controls/curve_cursors.h"
#include "ui/controls/gamma_curve_wnd.h"
#include "ui/controls/spin_cursor.h"

namespace {

void curveMouse(QWidget* w, QEvent::Type type, QPoint at) {
    const bool release = type == QEvent::MouseButtonRelease;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                      release ? Qt::NoButton : held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class CurveRecordingParent : public QWidget, public platform::NotifyReceiver {
  public:
    std::vector<uint32_t> codes;
    std::vector<platform::GammaCurveNotify> records;
    void onNotify(uint32_t, const platform::NotifyHeader& hdr) override {
        codes.push_back(hdr.code);
        records.push_back(platform::notifyRecord<platform::GammaCurveNotify>(hdr));
    }
};

// A 260 px window: plot 2..257, n = 256; plot (x, y) is client (x + 2, 257 - y).
struct CurveFixture {
    CurveRecordingParent parent;
    GammaCurveWnd* wnd = new GammaCurveWnd(&parent, 77);
    CurveFixture() {
        wnd->setGeometry(0, 0, 260, 260);
        parent.resize(260, 260);
        parent.show();
    }
    static QPoint at(int x, int y) { return {x + 2, 257 - y}; }
    void move(int x, int y) { curveMouse(wnd, QEvent::MouseMove, at(x, y)); }
};

TEST(GammaCurveWnd, DragInsertsMovesAndRemovesPoints) {
    CurveFixture f;
    EXPECT_EQ(f.wnd->model().samples(), 256);
    curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(100, 180));
    EXPECT_EQ(f.wnd->state(), GammaCurveWnd::dragging);
    curveMouse(f.wnd, QEvent::MouseButtonRelease, CurveFixture::at(100, 180));
    const ToneCurve& c = f.wnd->model().curve(0);
    ASSERT_EQ(c.pointCount, 3);
    EXPECT_FLOAT_EQ(c.points[1].x, 100.0f);
    EXPECT_FLOAT_EQ(c.points[1].y, 180.0f);
    EXPECT_NEAR(c.working[100].y, 180.0f, 1.5f);
    EXPECT_NE(std::count(f.parent.codes.begin(), f.parent.codes.end(), 0u), 0);
    EXPECT_EQ(f.parent.records.back().max, 255);

    // Onto the left neighbour and released: the point goes.
    f.parent.codes.clear();
    f.move(100, 180);
    EXPECT_EQ(f.wnd->selectedPoint(), 1);
    curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(100, 180));
    curveMouse(f.wnd, QEvent::MouseMove, CurveFixture::at(1, 30));
    curveMouse(f.wnd, QEvent::MouseButtonRelease, CurveFixture::at(1, 30));
    EXPECT_EQ(c.pointCount, 2);
    EXPECT_FLOAT_EQ(c.points[1].x, 255.0f);

    // The first point stops 2 pixels short of the second.
    f.move(0, 0);
    ASSERT_EQ(f.wnd->selectedPoint(), 0);
    curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(0, 0));
    curveMouse(f.wnd, QEvent::MouseMove, CurveFixture::at(254, 10));
    curveMouse(f.wnd, QEvent::MouseButtonRelease, CurveFixture::at(254, 10));
    EXPECT_FLOAT_EQ(c.points[0].x, 0.0f);
}

TEST(GammaCurveWnd, TwentyPointsRefuseAnother) {
    CurveFixture f;
    for (int i = 1; i <= 18; ++i) {
        curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(i * 13, 100));
        curveMouse(f.wnd, QEvent::MouseButtonRelease, CurveFixture::at(i * 13, 100));
        f.move(250, 250);
    }
    ASSERT_EQ(f.wnd->model().curve(0).pointCount, 20);
    f.move(7, 200);
    curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(7, 200));
    EXPECT_EQ(f.wnd->state(), GammaCurveWnd::idlePoints);
    EXPECT_EQ(f.wnd->model().curve(0).pointCount, 20);
}

TEST(GammaCurveWnd, HoverNotifiesOnlyInsideThePlot) {
    CurveFixture f;
    f.move(40, 60);
    ASSERT_FALSE(f.parent.records.empty());
    EXPECT_EQ(f.parent.records.back().hdr.code, 1u);
    EXPECT_EQ(f.parent.records.back().x, 40);
    EXPECT_EQ(f.parent.records.back().y, 60);
    EXPECT_EQ(f.parent.records.back().hdr.controlId, 77u);
    f.parent.codes.clear();
    curveMouse(f.wnd, QEvent::MouseMove, {1, 1});
    curveMouse(f.wnd, QEvent::MouseMove, {259, 259});
    EXPECT_TRUE(f.parent.codes.empty());
}

TEST(GammaCurveWnd, ChannelModesAndSmoothing) {
    CurveFixture f;
    f.move(0, 0);
    ASSERT_EQ(f.wnd->selectedPoint(), 0);
    f.wnd->setChannel(0, 1);
    EXPECT_EQ(f.wnd->selectedPoint(), 0);
    f.wnd->setChannel(0, 0);
    EXPECT_EQ(f.wnd->selectedPoint(), -1);

    f.wnd->smooth();  // point mode: nothing
    EXPECT_EQ(f.wnd->model().curve(0).pointCount, 2);
    f.wnd->setEditMode(GammaCurveWnd::freehandMode);
    EXPECT_EQ(f.wnd->state(), GammaCurveWnd::idleFreehand);
    curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(0, 100));
    curveMouse(f.wnd, QEvent::MouseMove, CurveFixture::at(255, 100));
    curveMouse(f.wnd, QEvent::MouseButtonRelease, CurveFixture::at(255, 100));
    EXPECT_FLOAT_EQ(f.wnd->model().curve(0).working[128].y, 100.0f);
    f.wnd->smooth();
    EXPECT_EQ(f.wnd->model().curve(0).pointCount, 9);

    f.wnd->setEditMode(GammaCurveWnd::levelMode);
    curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(50, 50));
    EXPECT_EQ(f.wnd->state(), GammaCurveWnd::levels);
}

TEST(GammaCurveWnd, FreshPaintShowsDiagonalAndCornerPoints) {
    CurveFixture f;
    f.wnd->setChannel(2, 1);  // green
    const QImage image = f.wnd->grab().toImage();
    // Plot (x, y) is pixel (x + 2, 257 - y).
    EXPECT_EQ(QColor(image.pixel(2 + 128, 257 - 128)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(2 + 128, 257 - 100)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(2, 257)), QColor(Qt::white));  // the corner point's white centre
    EXPECT_EQ(QColor(image.pixel(3, 257)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(0, 100)), QColor(Qt::black));                    // left edge line
    EXPECT_EQ(QColor(image.pixel(2 + 255 * 3 / 6, 100)), QColor(192, 192, 192));  // grid
}

// Whether a cursor's picture is black (ink) and its mask opaque at a pixel.
bool cursorInk(const QImage& bits, int x, int y) {
    return qGray(bits.pixel(x, y)) < 128;
}

// The opaque black pixels of a drawn cursor, as offsets from its hot spot.
std::vector<QPoint> blackOffsets(const QCursor& cursor) {
    const QImage bits = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    std::vector<QPoint> out;
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (cursorInk(bits, x, y) && cursorInk(mask, x, y))
                out.push_back(QPoint(x, y) - cursor.hotSpot());
    return out;
}

// Which of the editor's cursors the widget shows: 390, 391, or 0 for anything else.
int shownCurveCursor(const QWidget& w) {
    const QCursor shown = w.cursor();
    if (shown.shape() != Qt::BitmapCursor) return 0;
    for (int id : {kFourWayArrowCursorId, kThinCrossCursorId}) {
        const QCursor drawn = curveEditorCursor(id);
        if (shown.hotSpot() == drawn.hotSpot() &&
            shown.bitmap().toImage() == drawn.bitmap().toImage() &&
            shown.mask().toImage() == drawn.mask().toImage())
            return id;
    }
    return 0;
}

TEST(GammaCurveCursors, OurOwnFourWayArrowAndThinCrossWithTheHotSpotAt15) {
    for (int id : {kFourWayArrowCursorId, kThinCrossCursorId}) {
        const QCursor cursor = cursorResource(id);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << id << ": drawn, not one of Qt's";
        EXPECT_EQ(cursor.bitmap().size(), QSize(32, 32)) << id;
        EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15)) << id;
    }
    // Every drawn cursor (the spin's too) is black ink on a transparent ground: the mask leaves
    // the corners out and keeps the hot spot's neighbourhood of ink.
    for (int id : {kFourWayArrowCursorId, kThinCrossCursorId, kVerticalDragCursorId}) {
        const QCursor cursor = cursorResource(id);
        const QImage mask = cursor.mask().toImage();
        EXPECT_FALSE(cursorInk(mask, 0, 0) || cursorInk(mask, 31, 31)) << id << ": corners clear";
        const size_t ink = blackOffsets(cursor).size();
        EXPECT_GT(ink, 20u) << id;
        EXPECT_LT(ink, 200u) << id << ": a figure, not a filled square";
    }
    // The thin cross: one-pixel lines through the hot spot, nothing off them.
    const std::vector<QPoint> cross = blackOffsets(curveEditorCursor(kThinCrossCursorId));
    ASSERT_FALSE(cross.empty());
    for (QPoint p : cross) EXPECT_TRUE(p.x() == 0 || p.y() == 0) << p.x() << "," << p.y();
    // The arrow: shafts each way with a head wider than the shaft near each end.
    const std::vector<QPoint> arrow = blackOffsets(curveEditorCursor(kFourWayArrowCursorId));
    const auto has = [&](int x, int y) {
        return std::find(arrow.begin(), arrow.end(), QPoint(x, y)) != arrow.end();
    };
    for (QPoint way : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const QPoint across(way.y(), way.x());
        EXPECT_TRUE(has(way.x() * 5, way.y() * 5)) << "shaft " << way.x() << "," << way.y();
        const QPoint nearEnd = way * 8;
        EXPECT_TRUE(has((nearEnd + across * 2).x(), (nearEnd + across * 2).y()) &&
                    has((nearEnd - across * 2).x(), (nearEnd - across * 2).y()))
            << "head " << way.x() << "," << way.y();
        const QPoint middle = way * 5 + across * 2;
        EXPECT_FALSE(has(middle.x(), middle.y())) << "the shaft itself is thin";
    }
}

TEST(GammaCurveCursors, ArrowOverAndOnAPointCrossElsewhereOnThePlot) {
    CurveFixture f;
    f.move(128, 200);
    EXPECT_EQ(shownCurveCursor(*f.wnd), kThinCrossCursorId) << "away from every point";
    f.move(1, 3);
    EXPECT_EQ(f.wnd->selectedPoint(), 0);
    EXPECT_EQ(shownCurveCursor(*f.wnd), kFourWayArrowCursorId) << "over the first point";
    f.move(128, 200);
    EXPECT_EQ(shownCurveCursor(*f.wnd), kThinCrossCursorId);

    // A press away from the points inserts one and drags it: the arrow from the first step on.
    curveMouse(f.wnd, QEvent::MouseButtonPress, CurveFixture::at(128, 200));
    ASSERT_EQ(f.wnd->state(), GammaCurveWnd::dragging);
    EXPECT_EQ(shownCurveCursor(*f.wnd), kFourWayArrowCursorId);
    curveMouse(f.wnd, QEvent::MouseMove, CurveFixture::at(120, 150));
    EXPECT_EQ(shownCurveCursor(*f.wnd), kFourWayArrowCursorId);
    curveMouse(f.wnd, QEvent::MouseButtonRelease, CurveFixture::at(120, 150));
    EXPECT_EQ(shownCurveCursor(*f.wnd), kFourWayArrowCursorId) << "until the next move";
    f.move(200, 20);
    EXPECT_EQ(shownCurveCursor(*f.wnd), kThinCrossCursorId);
}

}  // namespace
