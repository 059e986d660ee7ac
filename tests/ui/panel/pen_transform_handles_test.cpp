// The turn and squeeze handles: the 13 ellipse points, axes and arrow against the layout
// formulas written here; the angle of a pointer; drags on the soft preview and what a release
// stores.
#include "ui/panel/pen/transform_handles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "platform/controls/control_notify.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/panel/pen/cc_brush_view.h"

namespace {

// Checks the handles on two levels: the geometry of TransformHandles for a 71 by 71 area, and
// mouse drags on a CcBrushView that changes its record and notifies its parent. turnedRef supplies
// the expected layout points by turning plain ones about the centre, counterclockwise on screen as
// y grows downwards. Its cast cuts towards zero after adding 0.5, so negative offsets can come out
// one short: (60, 34) turned by 90 degrees about (35, 34) lands on (35, 10), not (35, 9).
QPoint turnedRef(int cx, int cy, int x, int y, double angle) {
    const double th = angle * 3.1415927 / 180.0;
    const double c = std::cos(th), s = std::sin(th);
    const double dx = x - cx, dy = y - cy;
    return {cx + static_cast<int>(c * dx + s * dy + 0.5),
            cy + static_cast<int>(c * dy - s * dx + 0.5)};
}

TEST(PenTransformHandles, LayoutFollowsTheEllipseAxesAndArrowFormulas) {
    const struct {
        int flatness, angle;
    } cases[] = {{100, 0}, {50, 0}, {50, 90}, {0, 45}, {76, 300}, {100, 360}, {20, 135}};
    for (const auto& c : cases) {
        TransformHandles h;
        h.setFromRecord(71, 71, c.flatness, c.angle);
        const int cx = 35, cy = 34, a = 25;
        // Whole-number division: flatness 76 gives 19, and 50 gives 12 rather than 12.5.
        const int b = c.flatness * 25 / 100;
        EXPECT_EQ(h.minor, b);
        // The usual control point distance, as a part of the semi-axis, with which a cubic arc
        // comes close to a quarter of an ellipse.
        const float k = 0.5523f;
        const auto t = [](float v) { return static_cast<int>(v); };
        // Four cubic arcs end to end: a start point, then two controls and an end point per arc,
        // the last point closing the curve. The sides are not mirror images: the right one is at
        // cx + 25 = 60, the left one at cx - 26 = 9.
        const QPoint plain[13] = {
            {cx, cy - b},     {t(cx + a * k), cy - b},     {cx + a, t(cy - b * k)},
            {cx + a, cy},     {cx + a, t(cy + b * k) + 1}, {t(cx + a * k), cy + b},
            {cx, cy + b},     {t(cx - a * k - 1), cy + b}, {cx - a - 1, t(cy + b * k)},
            {cx - a - 1, cy}, {cx - a - 1, t(cy - b * k)}, {t(cx - a * k), cy - b},
            {cx, cy - b}};
        for (int i = 0; i < 13; ++i) {
            const QPoint want = turnedRef(cx, cy, plain[i].x(), plain[i].y(), c.angle);
            // Ellipse points are held in 1/65536 pixel but are rounded to whole pixels before
            // scaling; axes and arrow below are plain pixels.
            EXPECT_EQ(h.ellipse[static_cast<size_t>(i)], QPoint(want.x() * 65536, want.y() * 65536))
                << "point " << i << " flatness " << c.flatness << " angle " << c.angle;
        }
        EXPECT_EQ(h.axes[0], turnedRef(cx, cy, cx + 50, cy, c.angle));
        EXPECT_EQ(h.axes[1], turnedRef(cx, cy, cx - 50, cy, c.angle));
        EXPECT_EQ(h.axes[2], turnedRef(cx, cy, cx, cy + 50, c.angle));
        EXPECT_EQ(h.axes[3], turnedRef(cx, cy, cx, cy - 50, c.angle));
        EXPECT_EQ(h.arrow[0], turnedRef(cx, cy, cx + 28, cy - 3, c.angle));
        EXPECT_EQ(h.arrow[1], turnedRef(cx, cy, cx + 28, cy + 3, c.angle));
        EXPECT_EQ(h.arrow[2], turnedRef(cx, cy, cx + 34, cy, c.angle));
    }
}

TEST(PenTransformHandles, PointerAngles) {
    // Angles grow counterclockwise on screen, so a pointer above the centre is at 90. Straight to
    // the right gives 360, not 0.
    const struct {
        QPoint pointer;
        float angle;
    } cases[] = {{{65, 34}, 360.0f}, {{5, 34}, 180.0f}, {{35, 64}, 270.0f},
                 {{35, 4}, 90.0f},   {{65, 4}, 45.0f},  {{5, 64}, 225.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(handleAngleOf(35, 34, c.pointer), c.angle, 1e-4)
            << c.pointer.x() << "," << c.pointer.y();
}

TEST(PenTransformHandles, EllipseDotsFollowTheArcsWithoutGaps) {
    for (const auto& [flatness, angle] :
         {std::pair{100, 0}, std::pair{48, 30}, std::pair{8, 200}}) {
        TransformHandles h;
        h.setFromRecord(71, 71, flatness, angle);
        // Samples of the four cubic arcs through the layout's points.
        std::vector<QPointF> curve;
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i <= 400; ++i) {
                const double t = i / 400.0, u = 1 - t;
                const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
                QPointF p;
                // Arc q uses points 3q to 3q + 3, sharing its end with the next arc, which is why
                // 13 points serve four arcs.
                for (int k = 0; k < 4; ++k)
                    p += QPointF(h.ellipse[static_cast<size_t>(q * 3 + k)]) / 65536.0 * w[k];
                curve.push_back(p);
            }
        std::vector<QPoint> dots;
        h.forEachEllipseDot([&](int x, int y) { dots.emplace_back(x, y); });
        // Without this, the two loops below would pass on an empty list of dots.
        ASSERT_GT(dots.size(), 40u);
        for (const QPoint& d : dots) {
            double nearest = 1e9;
            for (const QPointF& c : curve)
                nearest = std::min(nearest, std::hypot(c.x() - d.x(), c.y() - d.y()));
            EXPECT_LE(nearest, 1.0) << d.x() << "," << d.y() << " flatness " << flatness;
        }
        // Closeness to the curve alone would not notice a missing stretch, so neighbouring dots
        // may differ by at most 2 in x and in y.
        for (size_t i = 1; i < dots.size(); ++i)
            EXPECT_LE(std::max(std::abs(dots[i].x() - dots[i - 1].x()),
                               std::abs(dots[i].y() - dots[i - 1].y())),
                      2)
                << i << " flatness " << flatness;
    }
}

// Keeps only the notification codes, in order of arrival, so a test can tell which ones a drag
// caused and that no others came.
class HandleParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t, const platform::NotifyHeader& hdr) override {
        codes.push_back(hdr.code);
    }
    std::vector<uint32_t> codes;
};

struct ViewFixture {
    ViewFixture() {
        parent.resize(100, 100);
        view.move(0, 0);
        record->setFlatness(50);
        record->setAngle(0);
        record->setDiameter(20);
        view.setRecord(record.get());
        parent.show();
        view.renderClient();
    }
    // Must stay declared before view: members are destroyed in reverse order, so the child widget
    // goes first. A parent destroyed earlier would try to delete a child that was not allocated on
    // the heap.
    HandleParent parent;
    CcBrushView view{&parent, 2352};
    std::unique_ptr<JQ::DataBrushParaBase> record = JQ::DataBrushParaBase::create(1);
};

void dragOn(QWidget& w, QPoint from, QPoint to) {
    QTest::mousePress(&w, Qt::LeftButton, {}, from);
    // Built by hand so that the move reports the left button as held, as in a real drag. sendEvent
    // delivers it at once, before the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&w, &move);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, to);
}

TEST(PenTransformHandles, DragsStoreFlatnessAndAngle) {
    {
        // Flatness 50 shows a minor semi-axis of 12; an angle drag stores 48.
        ViewFixture f;
        EXPECT_EQ(f.view.handles().minor, 12);
        // The mean of the three corners lies inside the arrow head; at angle 0 it is (65, 34).
        const QPoint arrow((f.view.handles().arrow[0].x() + f.view.handles().arrow[1].x() +
                            f.view.handles().arrow[2].x()) /
                               3,
                           (f.view.handles().arrow[0].y() + f.view.handles().arrow[1].y() +
                            f.view.handles().arrow[2].y()) /
                               3);
        dragOn(f.view, arrow, {35, 4});
        // The stored value is derived from the whole-pixel semi-axis: 50 * 25 / 100 gives 12, and
        // 12 * 100 / 25 gives 48.
        EXPECT_EQ(f.record->flatness(), 48);
        EXPECT_EQ(f.record->angle(), 90);
        EXPECT_EQ(f.parent.codes, std::vector<uint32_t>{1});
    }
    // Flatness follows the pointer's distance from the centre against the semi-axis of 25: 10
    // pixels give 40, and 30 pixels, upwards or sideways, stop at 100.
    const struct {
        QPoint to;
        int flatness;
    } squeezes[] = {{{35, 34}, 0}, {{35, 4}, 100}, {{65, 34}, 100}, {{35, 24}, 40}};
    for (const auto& s : squeezes) {
        ViewFixture f;
        // At flatness 50 and angle 0 the squeeze handle sits 12 above the centre. The fixture is
        // new for each case because a drag moves that handle.
        dragOn(f.view, {35, 34 - 12}, s.to);
        EXPECT_EQ(f.record->flatness(), s.flatness) << s.to.x() << "," << s.to.y();
        EXPECT_EQ(f.record->angle(), 0);
    }
}

TEST(PenTransformHandles, PressBetweenHandlesPassesThroughAndHiddenHandlesIgnorePresses) {
    ViewFixture f;
    dragOn(f.view, {10, 60}, {12, 62});
    // A press that hits no handle reaches the parent as codes 2 and 3 and leaves the record alone.
    EXPECT_EQ(f.parent.codes, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(f.record->flatness(), 50);
    f.parent.codes.clear();
    f.view.setShowHandles(false);
    const QPoint flatHandle(35, 34 - 12);
    dragOn(f.view, flatHandle, {35, 34});
    // With the handles hidden, the parent hears nothing at all, unlike after the missed press
    // above.
    EXPECT_TRUE(f.parent.codes.empty());
    EXPECT_EQ(f.record->flatness(), 50);
}

}  // namespace
