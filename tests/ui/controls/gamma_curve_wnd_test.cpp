// The tone-curve window driven by mouse events on a recording parent: inserting, dragging and
// removing points, the 20-point limit, hover notifications, channel and mode switches, painting.
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "platform/controls/control_notify.h"
#include "ui/controls/gamma_curve_wnd.h"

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

}  // namespace
