/*
 * Lets the user edit one channel's curve with the mouse and passes the curve work to the model.
 * Mouse events are turned into plot coordinates and run through a small state machine that
 * selects, inserts, drags or draws. Changes go to the model and the widget is repainted at once,
 * while the parent hears of them through notifications. The model is built lazily from the
 * widget's width, so entry points that need curves call ensureCurves first. Point mode shows the
 * spline, freehand mode the working table and level mode the level table.
 */
#include "ui/controls/gamma_curve_wnd.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "platform/controls/control_notify.h"
#include "ui/controls/curve_cursors.h"
#include "ui/controls/spin_cursor.h"

namespace {

const QColor kCurveHistogramGrey(127, 127, 127), kCurveGridGrey(192, 192, 192);

}  // namespace

GammaCurveWnd::GammaCurveWnd(QWidget* parent, uint32_t controlId)
    : QWidget(parent), controlId_(controlId), histograms_(size_t(GammaCurveModel::channelCount())) {
    for (auto& h : histograms_) h.fill(0);
    // Hovering selects the point a press will grab, so moves must arrive with no button held.
    setMouseTracking(true);
    // paintEvent covers the whole widget with its buffer, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GammaCurveWnd::ensureCurves() {
    // The width less 4 is the width of plotRect, one sample per column. Once a nonzero count is
    // stored, a later resize does not rebuild; reset() does. A count of 0 is tried again on the
    // next call.
    if (!model_.built() && model_.samples() == 0) model_.build(width() - 4);
}

// Paints immediately instead of queueing an update. The separate name also matters in methods
// whose parameter is called repaint, which hides QWidget::repaint.
void GammaCurveWnd::repaintNow() {
    repaint();
}

void GammaCurveWnd::notify(uint32_t code) {
    platform::GammaCurveNotify record;
    record.hdr.window = this;
    record.hdr.controlId = controlId_;
    record.hdr.code = code;
    // The position is the last one the mouse had inside the plot, so a change made while dragging
    // outside it still reports a point between 0 and max.
    record.x = lastMouse_.x();
    record.y = lastMouse_.y();
    record.max = model_.samples() - 1;
    platform::sendNotifyToParent(this, record.hdr);
}

// Discards the edits and imports of all channels and builds identity curves for the current width;
// edit mode and channel stay.
void GammaCurveWnd::reset() {
    model_.build(width() - 4);
    selected_ = -1;
    repaintNow();
}

void GammaCurveWnd::setEditMode(int mode) {
    if (mode == mode_) return;
    ensureCurves();
    mode_ = mode;
    if (mode == freehandMode) {
        state_ = idleFreehand;
    } else if (mode == levelMode) {
        state_ = levels;
    } else {
        // An unknown mode value ends up here as well and becomes point mode.
        mode_ = pointMode;
        state_ = idlePoints;
        // The curves now follow their points: none gives back its imported table any more.
        for (int i = 0; i < model_.count(); ++i) {
            model_.markEdited(i);
            model_.updateSpline(i);
            // Replaces the exported curve in all channels, so a freehand drawing that was not
            // smoothed into points is lost on entering point mode.
            model_.curve(i).working = model_.curve(i).spline;
        }
    }
    repaintNow();
}

void GammaCurveWnd::setChannel(int index, int repaint) {
    // Choosing the current channel again does nothing, except with repaint 0, where the selection
    // is still cleared.
    if (index == channel_ && repaint != 0) return;
    if (index < 0 || index >= channelCount()) return;
    channel_ = index;
    selected_ = -1;
    if (repaint == 1) repaintNow();
}

void GammaCurveWnd::setLevels(int gamma, int inLow, int inHigh, int outLow, int outHigh,
                              int repaint) {
    ensureCurves();
    if (model_.built()) model_.setLevels(channel_, gamma, inLow, inHigh, outLow, outHigh);
    if (repaint == 1) repaintNow();
}

void GammaCurveWnd::setTables(std::span<const uint32_t> histograms) {
    // Needs 256 counts for each of the 10 curves, 2560 in all; a shorter span leaves the old
    // histograms in place.
    if (histograms.size() < histograms_.size() * 256) return;
    for (size_t c = 0; c < histograms_.size(); ++c)
        std::copy_n(histograms.begin() + std::ptrdiff_t(c * 256), 256, histograms_[c].begin());
    repaintNow();
}

void GammaCurveWnd::makeTables(std::span<int32_t> tables, std::span<int32_t> counts,
                               std::span<CurvePoint> points) {
    ensureCurves();
    model_.makeTables(tables, counts, points);
}

void GammaCurveWnd::setCurvesFromTables(std::span<const int32_t> tables,
                                        std::span<const int32_t> counts,
                                        std::span<const CurvePoint> points) {
    ensureCurves();
    model_.setCurvesFromTables(tables, counts, points);
    repaintNow();
}

void GammaCurveWnd::smooth() {
    ensureCurves();
    // Smoothing starts from the working table, which is what freehand mode draws into, so other
    // modes ignore the call.
    if (mode_ != freehandMode || !model_.built()) return;
    model_.smooth(channel_);
    repaintNow();
}

void GammaCurveWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    handle(Event::press, at.x(), at.y());
}

void GammaCurveWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    handle(Event::move, at.x(), at.y());
}

void GammaCurveWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    handle(Event::release, at.x(), at.y());
}

// Runs one mouse event through the state machine. A press that starts a drag or a stroke changes
// the state and calls this again with the same event, so the new state handles the press too.
void GammaCurveWnd::handle(Event event, int mx, int my) {
    ensureCurves();
    if (!model_.built()) return;
    const QRect plot = plotRect();
    // Turns y upward from the bottom row. In a 260 by 260 widget the plot spans 2 to 257, so the
    // mouse at (2, 257) becomes (0, 0).
    const int x = mx - plot.left(), y = plot.bottom() - my;
    const int n = model_.samples();
    // Hover is reported in all modes, level mode included, but not from outside the plot. The
    // position is stored first because notify reads it.
    if (event == Event::move && x >= 0 && x < n && y >= 0 && y < n) {
        lastMouse_ = {x, y};
        notify(kHoverCode);
    }
    switch (state_) {
        case idlePoints:
            if (event == Event::move) hoverTest(x, y);
            // A press grabs the point the last hover selected, or else inserts one; with 20 points
            // already there nothing happens.
            if (event == Event::press && (selected_ >= 0 || insertPoint(x, y))) {
                state_ = dragging;
                handle(event, mx, my);
            }
            break;
        case idleFreehand:
            if (event == Event::press) {
                // Starting the stroke at the press keeps it from being joined to the end of the
                // previous one.
                lastFreehand_ = {x, y};
                state_ = drawing;
                handle(event, mx, my);
            }
            break;
        case drawing:
            // The release draws its last piece as well, before the state goes back to idle.
            freehandLine(x, y);
            if (event == Event::release) state_ = idleFreehand;
            break;
        case dragging:
            if (event == Event::release) {
                releaseTest();
                state_ = idlePoints;
            } else {
                movePoint(x, y);
            }
            // Runs after moves and after the release, since releaseTest may have removed a point
            // and the curve must follow.
            finishDragStep();
            break;
        default:
            break;
    }
}

void GammaCurveWnd::hoverTest(int x, int y) {
    const ToneCurve& c = model_.curve(channel_);
    selected_ = -1;
    for (int i = 0; i < c.pointCount; ++i) {
        const float px = c.points[size_t(i)].x;
        // Tests the column and not the height, so a point can be grabbed from above or below. A
        // point at x = 100 answers to columns 98 to 101; where two overlap, the lower index wins.
        if (int(px - 2) <= x && x < int(px + 2) && y >= 0) {
            selected_ = i;
            break;
        }
    }
    setCursorResource(*this, selected_ >= 0 ? kFourWayArrowCursorId : kThinCrossCursorId);
}

// Keeps the points in ascending x, which the spline and the neighbour checks rely on. With points
// at 0, 100 and 255 a click at x = 40 gives after = 0, and the new point goes to index 1. The
// position is not clamped here; the movePoint that follows in the same press does that.
bool GammaCurveWnd::insertPoint(int x, int y) {
    ToneCurve& c = model_.curve(channel_);
    if (c.pointCount >= kCurveMaxPoints) return false;
    int after = -1;
    for (int i = 0; i < c.pointCount; ++i)
        if (c.points[size_t(i)].x < float(x)) after = i;
    const int at = after + 1;
    for (int i = c.pointCount; i > at; --i) c.points[size_t(i)] = c.points[size_t(i - 1)];
    c.points[size_t(at)] = {float(x), float(y)};
    ++c.pointCount;
    selected_ = at;
    return true;
}

void GammaCurveWnd::movePoint(int x, int y) {
    setCursorResource(*this, kFourWayArrowCursorId);
    ToneCurve& c = model_.curve(channel_);
    if (selected_ < 0 || selected_ >= c.pointCount) return;
    const int last = model_.samples() - 1;
    const float fx = float(std::clamp(x, 0, last)), fy = float(std::clamp(y, 0, last));
    CurvePoint& p = c.points[size_t(selected_)];
    if (selected_ == 0) {
        // An end point stays at least 2 pixels from its neighbour; a move that would bring it
        // closer is ignored.
        if (fx > c.points[1].x - 2) return;
        p = {fx, fy};
    } else if (selected_ == c.pointCount - 1) {
        if (fx < c.points[size_t(selected_ - 1)].x + 2) return;
        p = {fx, fy};
    } else {
        const CurvePoint left = c.points[size_t(selected_ - 1)],
                         right = c.points[size_t(selected_ + 1)];
        // An inner point cannot pass its neighbours: within 2 pixels of one, or beyond it, it
        // takes that neighbour's place. With the left neighbour at 100, the mouse at 102 snaps it
        // to 100 while 103 leaves it at 103. Dragging back before the release frees it again.
        if (fx <= left.x + 2)
            p = {float(int(left.x)), float(int(left.y))};
        else if (fx >= right.x - 2)
            p = {float(int(right.x)), float(int(right.y))};
        else
            p = {fx, fy};
    }
    notify(kChangedCode);
}

// Removes an inner point that was dropped on a neighbour, which is how a point is deleted. End
// points are exempt, so this step cannot leave fewer than two points.
void GammaCurveWnd::releaseTest() {
    ToneCurve& c = model_.curve(channel_);
    const int s = selected_;
    if (s <= 0 || s >= c.pointCount - 1) return;
    const float x = c.points[size_t(s)].x;
    if (x > c.points[size_t(s - 1)].x && x < c.points[size_t(s + 1)].x) return;
    for (int i = s; i + 1 < c.pointCount; ++i) c.points[size_t(i)] = c.points[size_t(i + 1)];
    c.points[size_t(--c.pointCount)] = {};
    selected_ = -1;
    notify(kChangedCode);
}

void GammaCurveWnd::finishDragStep() {
    model_.markEdited(channel_);
    model_.updateSpline(channel_);
    // Export reads the working table, so without this copy a drag would change the picture but not
    // the exported curve.
    model_.curve(channel_).working = model_.curve(channel_).spline;
    repaintNow();
}

void GammaCurveWnd::freehandLine(int x, int y) {
    model_.markEdited(channel_);
    // Draws into the working table alone; the control points and the spline stay as they were
    // until smooth() derives new ones. The left-out end of this piece is the start of the next.
    model_.drawLine(model_.curve(channel_).working, lastFreehand_.x(), lastFreehand_.y(), x, y);
    lastFreehand_ = {x, y};
    notify(kChangedCode);
    repaintNow();
}

void GammaCurveWnd::paintEvent(QPaintEvent*) {
    ensureCurves();
    // Drawing into an image first and copying it in one step keeps the repeated repaints of a drag
    // from flickering.
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    QPainter painter(&buffer);
    painter.setPen(Qt::black);
    painter.drawLine(0, height() - 3, 0, 0);
    painter.drawLine(0, 0, width() - 2, 0);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    const QRect plot = plotRect();
    const int w = plot.width() - 1, h = plot.height() - 1;
    const int bottom = plot.bottom() + 1;
    const auto& histogram = histograms_[size_t(channel_)];
    const uint32_t most = *std::max_element(histogram.begin(), histogram.end());
    // The tallest bin fills the plot height and the others scale to it. An empty histogram is
    // skipped, which also avoids dividing by zero.
    if (most > 0) {
        painter.setPen(kCurveHistogramGrey);
        for (int i = 0; i < 256; ++i) {
            if (histogram[size_t(i)] == 0) continue;
            const int x = plot.left() + w * i / 255;
            const int top = int(bottom - double(histogram[size_t(i)]) / most * h - 1);
            painter.drawLine(x, top, x, bottom - 1);
        }
    }
    painter.setPen(kCurveGridGrey);
    // Seven lines each way cut the plot into sixths, edges included: at w = 255 they lie at
    // offsets 0, 42, 85, 127, 170, 212 and 255.
    for (int i = 0; i <= 6; ++i) {
        const int x = plot.left() + w * i / 6;
        const int y = int(bottom - h * i / 6.0 - 1);
        painter.drawLine(x, plot.top(), x, bottom - 1);
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    paintCurve(painter);
    painter.end();
    QPainter(this).drawImage(0, 0, buffer);
}

void GammaCurveWnd::paintCurve(QPainter& painter) {
    if (!model_.built()) return;
    const QRect plot = plotRect();
    const int bottom = plot.bottom() + 1;
    static const QColor kCurveColors[] = {Qt::black, Qt::red, Qt::green, Qt::blue};
    // Channels 1 to 3 are the red, green and blue curves; the composites, gray and the CMYK curves
    // are black.
    painter.setPen(channel_ >= 1 && channel_ <= 3 ? kCurveColors[channel_] : QColor(Qt::black));
    const ToneCurve& c = model_.curve(channel_);
    const std::vector<CurvePoint>& table = mode_ == pointMode      ? c.spline
                                           : mode_ == freehandMode ? c.working
                                                                   : c.level;
    for (const CurvePoint& p : table)
        painter.drawPoint(plot.left() + int(p.x), bottom - int(p.y) - 1);
    // Control points can be dragged in point mode only, so the other modes show no markers.
    if (mode_ != pointMode) return;
    for (int i = 0; i < c.pointCount; ++i) {
        const int x = plot.left() + int(c.points[size_t(i)].x),
                  y = bottom - int(c.points[size_t(i)].y) - 1;
        painter.fillRect(x - 1, y - 1, 3, 3, Qt::black);
        painter.fillRect(x, y, 1, 1, Qt::white);
    }
}
