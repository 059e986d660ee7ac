#pragma once
// The square tone-curve editor: the selected channel's curve over its histogram and a grid, edited
// by dragging up to 20 control points, by drawing freehand, or following level settings. Tells the
// parent of every change (code 0) and of the mouse over the plot (code 1).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <QWidget>

#include "ui/controls/gamma_curve_model.h"

class GammaCurveWnd : public QWidget {
  public:
    enum EditMode { pointMode = 0, freehandMode = 1, levelMode = 2 };
    enum State { idlePoints = 0, idleFreehand = 1, levels = 2, drawing = 3, dragging = 4 };
    static constexpr uint32_t kChangedCode = 0, kHoverCode = 1;

    explicit GammaCurveWnd(QWidget* parent = nullptr, uint32_t controlId = 0);

    static int channelCount() { return GammaCurveModel::channelCount(); }
    static int firstChannelOf(int model) { return GammaCurveModel::firstChannelOf(model); }

    void reset();
    void setEditMode(int mode);
    void setChannel(int index, int repaint);
    void setLevels(int gamma, int inLow, int inHigh, int outLow, int outHigh, int repaint);
    void setTables(std::span<const uint32_t> histograms);
    void makeTables(std::span<int32_t> tables, std::span<int32_t> counts,
                    std::span<CurvePoint> points);
    void setCurvesFromTables(std::span<const int32_t> tables, std::span<const int32_t> counts,
                             std::span<const CurvePoint> points);
    void smooth();

    int channel() const { return channel_; }
    int editMode() const { return mode_; }
    int state() const { return state_; }
    int selectedPoint() const { return selected_; }
    uint32_t controlId() const { return controlId_; }
    const GammaCurveModel& model() {
        ensureCurves();
        return model_;
    }
    // The plot rectangle: the client rectangle less 2 pixels on every side.
    QRect plotRect() const { return rect().adjusted(2, 2, -2, -2); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    enum class Event { press, move, release };
    void ensureCurves();
    void repaintNow();
    void notify(uint32_t code);
    void handle(Event event, int x, int y);
    void hoverTest(int x, int y);
    bool insertPoint(int x, int y);
    void movePoint(int x, int y);
    void releaseTest();
    void finishDragStep();
    void freehandLine(int x, int y);
    void paintCurve(QPainter& painter);

    uint32_t controlId_;
    GammaCurveModel model_;
    std::vector<std::array<uint32_t, 256>> histograms_;
    int channel_ = 0;
    int mode_ = pointMode;
    int state_ = idlePoints;
    int selected_ = -1;
    QPoint lastFreehand_;
    QPoint lastMouse_;
};
