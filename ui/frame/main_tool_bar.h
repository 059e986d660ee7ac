#pragma once
// The main tool bar (resource 128): 16 x 16 buttons of our own drawing, three empty static
// windows and the zoom box (35040), which shows the zoom of the view it serves in percent.

#include <cstdint>
#include <optional>
#include <span>

#include <QPointer>
#include <QToolBar>

#include "platform/docview/view.h"

class CMDIFrameWnd;
class QComboBox;
class QLabel;

inline constexpr uint32_t kZoomBoxId = 35040;

// The button positions of tool bar resource 128 (0 is a separator).
std::span<const uint32_t> mainToolBarButtons();

// The percent typed in the zoom box, when it is a number from 5 to 1600.
std::optional<double> zoomBoxPercent(const QString& text);

class CcMainToolBar : public QToolBar {
  public:
    // Builds the buttons as routed commands of the frame.
    explicit CcMainToolBar(CMDIFrameWnd& frame);

    QComboBox* zoomBox() const { return zoomBox_; }
    // Shows the zoom as "%d" percent without applying it, and remembers the view it serves.
    void setZoomText(CView* view, double zoom);
    CView* zoomBoxView() const { return zoomBoxView_; }
    QString zoomBoxText() const;
    // The three static windows over separators 4, 7 and 11.
    QLabel* staticWindow(int index) const { return statics_[index]; }

  private:
    void applyZoomBox();

    QComboBox* zoomBox_ = nullptr;
    QLabel* statics_[3] = {};
    QPointer<CView> zoomBoxView_;
};
