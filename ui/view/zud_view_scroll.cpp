// The view's own scroll bars: steps that keep positions below about 32000 units, ranges as the
// framework's scroll view computes them, and the scroll messages.
#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "ui/view/zud_view.h"

namespace {

// A bar's scroll range for the zoomed size s, the client extent c and the step.
int64_t scrollRange(int64_t size, int64_t client, int64_t step) {
    // Works out to about (size - client) / step, counted in steps. For size 50000, client 1000 and
    // step 2 it is 500 + 25000 - 1000 = 24500, and 24500 * 2 = 49000 puts the far edge at the
    // client's edge. Contents smaller than the client give a negative result, so callers test for
    // > 0 before using it as a range.
    return client * (step - 1) / step + size / step - client;
}

}  // namespace

int32_t CZudView::barExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1;
}

// isVisibleTo reports the bar's own state even while the view itself is hidden; isVisible would be
// false then.
bool CZudView::horizontalBarShown() const {
    return hBar_->isVisibleTo(this);
}
bool CZudView::verticalBarShown() const {
    return vBar_->isVisibleTo(this);
}
// A hidden bar can keep an old maximum, since layoutBars changes visibility and geometry but not
// ranges; its limit must therefore count as 0.
int32_t CZudView::horizontalLimit() const {
    return horizontalBarShown() ? hBar_->maximum() : 0;
}
int32_t CZudView::verticalLimit() const {
    return verticalBarShown() ? vBar_->maximum() : 0;
}

// Where both bars show, each stops short by one extent so that they leave the corner free.
void CZudView::layoutBars(bool showH, bool showV) {
    const int32_t e = barExtent();
    hBar_->setGeometry(0, height() - e, width() - (showV ? e : 0), e);
    vBar_->setGeometry(width() - e, 0, e, height() - (showH ? e : 0));
    hBar_->setVisible(showH);
    vBar_->setVisible(showV);
}

void CZudView::updateScrollBars() {
    // A nested call returns at once, so steps and ranges are not changed halfway through. Both
    // exits below must clear the flag, or later updates would do nothing.
    if (inBarUpdate_) return;
    inBarUpdate_ = true;
    const int32_t m = cache.getZoomMul();
    // Bar values count steps, not units. With m = 4 and a width of 10000, 40000 / 32000 + 1 gives
    // step 2, so positions stay near 20000 at most.
    if (cache.current() && link_.image && m != 1)
        scrollStep_ = {m * imageWidth() / 32000 + 1, m * imageHeight() / 32000 + 1};
    else
        scrollStep_ = {1, 1};
    const int32_t e = barExtent();
    const int32_t fullW = width();
    const int32_t fullH = height();
    // No room for a bar: both are hidden, while ranges and origin stay as they were.
    if (fullW <= e || fullH <= e) {
        if (fullW > 0 && fullH > 0) layoutBars(false, false);
        inBarUpdate_ = false;
        return;
    }
    const int64_t sx = zoomedWidth(), sy = zoomedHeight();
    const int64_t stepX = scrollStep_.x, stepY = scrollStep_.y;
    // Each bar takes room from the other, so the tests run twice. With e = 18, step 1, a 1000 x
    // 800 view and 990 x 900 contents, the width fits at first; the vertical bar then leaves 982,
    // and the horizontal bar is needed too.
    bool needH = scrollRange(sx, fullW, stepX) > 0;
    bool needV = scrollRange(sy, fullH - (needH ? e : 0), stepY) > 0;
    needH = scrollRange(sx, fullW - (needV ? e : 0), stepX) > 0;
    needV = scrollRange(sy, fullH - (needH ? e : 0), stepY) > 0;
    const int32_t cw = fullW - (needV ? e : 0);
    const int32_t ch = fullH - (needH ? e : 0);
    const int64_t rangeX = needH ? scrollRange(sx, cw, stepX) : 0;
    const int64_t rangeY = needV ? scrollRange(sy, ch, stepY) : 0;
    // Must be read before layoutBars changes the visibility it compares with.
    const bool changedBars = needH != horizontalBarShown() || needV != verticalBarShown();
    int32_t px = sx <= cw ? 0 : int32_t(std::clamp<int64_t>(hBar_->value(), 0, rangeX));
    int32_t py = sy <= ch ? 0 : int32_t(std::clamp<int64_t>(vBar_->value(), 0, rangeY));
    // setRange can clamp a bar's value and signal the change; with the flag set, onBarValue
    // ignores it.
    settingBars_ = true;
    layoutBars(needH, needV);
    hBar_->setRange(0, int32_t(rangeX));
    hBar_->setPageStep(needH ? cw : 0);
    vBar_->setRange(0, int32_t(rangeY));
    vBar_->setPageStep(needV ? ch : 0);
    settingBars_ = false;
    const ViewPoint before = scrollOrigin_;
    scrollToPosition(px, py);
    // scrollToPosition returns without repainting when nothing moved, yet the size or zoom may
    // have changed.
    if (changedBars || before == scrollOrigin_) invalidateAll();
    inBarUpdate_ = false;
}

// Takes positions in steps and does not clamp them for the origin, so callers pass values already
// in range. Rulers are left to the callers too.
void CZudView::scrollToPosition(int32_t px, int32_t py) {
    // Movement is judged from the origin, because a bar that the user moved already holds the new
    // value. The step may have changed since the origin was set: at step 2, origins 100 and 101
    // both give 50, hence the second comparison of the origins themselves.
    const ViewPoint old{scrollOrigin_.x / scrollStep_.x, scrollOrigin_.y / scrollStep_.y};
    settingBars_ = true;
    hBar_->setValue(px);
    vBar_->setValue(py);
    settingBars_ = false;
    const ViewPoint oldOrigin = scrollOrigin_;
    scrollOrigin_ = {px * scrollStep_.x, py * scrollStep_.y};
    if (old.x == px && old.y == py && oldOrigin == scrollOrigin_) return;
    // The contents move with the origin; what comes into sight is drawn by the paint handler.
    const int32_t dx = oldOrigin.x - scrollOrigin_.x;
    const int32_t dy = oldOrigin.y - scrollOrigin_.y;
    if (!backBuffer_.isNull()) {
        // A separate copy is needed because the fill below wipes the buffer before the shifted
        // picture is drawn back. Moving the origin from 100 to 140 gives dx = -40, so the picture
        // shifts left.
        const QImage moved = backBuffer_.copy();
        backBuffer_.fill(Qt::black);
        QPainter painter(&backBuffer_);
        painter.drawImage(QPoint(dx, dy), moved);
        painter.end();
        // The region follows the pixels and is cut to the buffer, which leaves the newly uncovered
        // band outside it.
        held_.translate(dx, dy);
        held_ &= QRegion(backBuffer_.rect());
    }
    update();
}

// Brings an image point to the top left corner as nearly as steps and limits allow. At zoom 3 and
// step 2, x = 101 becomes 303 / 2 = 151, an origin of 302.
void CZudView::scrollToDocPoint(int32_t x, int32_t y) {
    const double z = zoomFactor();
    const auto px = std::clamp(int32_t(int64_t(z * x) / scrollStep_.x), 0, horizontalLimit());
    const auto py = std::clamp(int32_t(int64_t(z * y) / scrollStep_.y), 0, verticalLimit());
    settingBars_ = true;
    hBar_->setValue(px);
    vBar_->setValue(py);
    settingBars_ = false;
    scrollOrigin_ = {px * scrollStep_.x, py * scrollStep_.y};
    invalidateAll();
    updateTitle();
    updateRulers();
}

// Codes 0 and 1 move by a fortieth of the client extent, 2 and 3 by a quarter, 4 and 5 go to the
// thumb, 6 and 7 to the ends. The page step is in units, so dividing by step too turns it into
// positions: 800 units at step 2 give 10 or 100.
int32_t CZudView::scrolledPosition(bool horizontal, int32_t code, int32_t thumb) const {
    const QScrollBar* bar = horizontal ? hBar_ : vBar_;
    const int32_t page = bar->pageStep();
    const int32_t step = horizontal ? scrollStep_.x : scrollStep_.y;
    int32_t pos = bar->value();
    switch (code) {
        case 0:
            pos -= page / (step * 40);
            break;
        case 1:
            pos += page / (step * 40);
            break;
        case 2:
            pos -= page / (step * 4);
            break;
        case 3:
            pos += page / (step * 4);
            break;
        case 4:
        case 5:
            pos = thumb;
            break;
        case 6:
            pos = 0;
            break;
        case 7:
            pos = bar->maximum();
            break;
        default:
            break;
    }
    return std::clamp(pos, bar->minimum(), horizontal ? horizontalLimit() : verticalLimit());
}

// The other bar's current value is passed along so that its axis stays put.
void CZudView::onHScroll(int32_t code, int32_t thumb) {
    scrollToPosition(scrolledPosition(true, code, thumb), vBar_->value());
    updateRulers();
}

void CZudView::onVScroll(int32_t code, int32_t thumb) {
    scrollToPosition(hBar_->value(), scrolledPosition(false, code, thumb));
    updateRulers();
}

void CZudView::onBarAction(bool horizontal, int action) {
    int32_t code = -1;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            code = 0;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            code = 1;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = 2;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = 3;
            break;
        case QAbstractSlider::SliderMove:
            code = 5;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = 6;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = 7;
            break;
        default:
            return;
    }
    QScrollBar* bar = horizontal ? hBar_ : vBar_;
    // The bar has moved its slider by its own rule; our step replaces it before it applies.
    const int32_t thumb = bar->sliderPosition();
    // The bar's value still holds the old position here, which is what relative moves start from;
    // just the slider position has changed.
    const int32_t pos = scrolledPosition(horizontal, code, thumb);
    bar->setSliderPosition(pos);
}

void CZudView::onBarValue(bool horizontal, int value) {
    // Changes made by the view itself are skipped, since the code that set the flag updates the
    // origin on its own.
    if (settingBars_) return;
    if (horizontal)
        scrollToPosition(value, vBar_->value());
    else
        scrollToPosition(hBar_->value(), value);
    updateRulers();
}

void CZudView::wheelEvent(QWheelEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    const int delta = e->angleDelta().y();
    const bool hasV = verticalBarShown();
    const bool hasH = horizontalBarShown();
    if (!hasV && !hasH) return;
    const int lines = QApplication::wheelScrollLines();
    // Just the sign of n matters: one event moves a quarter of the client, however many lines it
    // stands for. A delta of 120 at 3 lines gives -3 and scrolls back; a delta of 30 truncates to
    // 0 and moves nothing.
    const int64_t n = int64_t(-delta) * lines / 120;
    const bool pageMode = lines < 0;
    auto page = [&](bool horizontal) {
        const auto scroll = horizontal ? &CZudView::onHScroll : &CZudView::onVScroll;
        if (n == -1 || pageMode)
            (this->*scroll)(delta > 0 ? 2 : 3, 0);
        else if (n > 0)
            (this->*scroll)(3, 0);
        else if (n < 0)
            (this->*scroll)(2, 0);
    };
    // The wheel drives the vertical bar if shown, otherwise the horizontal one; in that second
    // case the event is also left unaccepted for the parent.
    page(!hasV);
    e->setAccepted(hasV);
}

void CZudView::resizeEvent(QResizeEvent*) {
    // Comes first because updateScrollBars can return early without a repaint when the view is too
    // small for bars.
    invalidateAll();
    if (link_.image && cache.current()) {
        updateScrollBars();
        updateRulers();
    } else {
        layoutBars(false, false);
    }
}
