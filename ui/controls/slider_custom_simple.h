#pragma once
// The application's own slider: one to three arrowhead thumbs on a horizontal or vertical groove.
// The owner configures it through its public fields and learns of every change through
// SliderNotify records sent synchronously to the parent.

#include "platform/controls/control_notify.h"

#include <QWidget>
#include <cstdint>

class QPainter;

// A rectangle with exclusive right and bottom, so the geometry reads like the host's RECT.
struct SliderRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
};

class FCustomSimpleSlider : public QWidget {
  public:
    // Notification codes.
    enum : uint32_t {
        kPaintRamp = 1,
        kTrackRaised = 2,
        kTrackLowered = 3,
        kValueChanged = 4,
        kValueSet0 = 5,
        kGrabbed = 8,
        kDragStep = 9,
        kEnd = 10,
        kThumbGrabbed0 = 11,
        kThumbMoved0 = 14,
        kThumbFinal0 = 17,
    };

    explicit FCustomSimpleSlider(QWidget* parent = nullptr, uint32_t controlId = 0,
                                 bool vertical = false);

    int32_t thumbCount = 1;
    int32_t value[3] = {0, 128, 255};
    int32_t minimum = 0;
    int32_t maximum = 255;
    int32_t lineStep = 1;
    int32_t pageStep = 10;
    int32_t keepOrdered = 0;
    int32_t ticks = 0;
    int32_t middleTick = 0;
    int32_t snap = 0;
    int32_t snapValue = 0;
    int32_t activePart = 0;
    int32_t snapped = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
    int32_t lastValue = 0;

    uint32_t controlId() const { return controlId_; }
    bool isVertical() const { return vertical_; }
    // While a key's step is being told: such a step has no end of its own to wait for.
    bool steppingByKey() const { return steppingByKey_; }

    virtual void getRects(SliderRect& track, SliderRect& band, SliderRect thumbs[3],
                          const SliderRect& client) const;
    virtual void drawSlider(QPainter& painter, const SliderRect& client);

    void sendNotify(uint32_t code, void* extra = nullptr, const QRect* extraRect = nullptr);
    void redrawPart(int part);
    void setActivePart(int part);

    // The thumb count in use: a count outside 1..3 is taken as 1.
    int usedThumbCount() const { return thumbCount >= 1 && thumbCount <= 3 ? thumbCount : 1; }
    // The value under a pointer position (not clamped); the minimum when the range or band is
    // empty.
    int32_t valueAt(int x, int y, const SliderRect& band) const;
    // The pixel position of a value along the axis.
    int positionOf(int32_t v, const SliderRect& band) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    SliderRect clientRect() const { return SliderRect{0, 0, width(), height()}; }
    void fillBandStrip(QPainter& painter, const SliderRect& client, const SliderRect& band);
    void drawFocus(QPainter& painter, const SliderRect& client, const SliderRect& band);
    void drawTicks(QPainter& painter, const SliderRect& band);
    void drawThumbs(QPainter& painter, const SliderRect thumbs[3], const SliderRect& band);
    void drawDisabledOverlay(QPainter& painter);
    // The sunken four-tone groove over the track.
    static void drawGroove(QPainter& painter, SliderRect track);

  private:
    bool rangeUsable(const SliderRect& band) const;
    int32_t clampValue(int64_t v) const;
    void clickTrack(int32_t v);

    uint32_t controlId_ = 0;
    bool vertical_ = false;
    bool holdsCapture_ = false;
    bool steppingByKey_ = false;
};
