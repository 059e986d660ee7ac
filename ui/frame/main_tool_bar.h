#pragma once
// The main tool bar (resource 128): 16 x 16 buttons of our own drawing, three empty static
// windows and the zoom box (35040), which shows the zoom of the view it serves in percent. The
// box applies a typed or chosen zoom to that view when it loses the focus.

#include <cstdint>
#include <optional>
#include <span>

#include <QPointer>
#include <QToolBar>

#include "platform/docview/view.h"
#include "ui/controls/bars/zoom_combo_box.h"

class CMDIFrameWnd;
class QLabel;

inline constexpr uint32_t kZoomBoxId = 35040;

// The button positions of tool bar resource 128 (0 is a separator).
std::span<const uint32_t> mainToolBarButtons();

// The percent typed in the zoom box, when it is a number from 5 to 1600.
std::optional<double> zoomBoxPercent(const QString& text);
// The box's text for a zoom factor: whole percent, with a guard of 0.00001 so that 0.29 (held
// as 0.28999...) shows 29.
QString zoomBoxTextOf(double zoom);

class CcMainToolBar : public QToolBar {
  public:
    // Builds the buttons as routed commands of the frame.
    explicit CcMainToolBar(CMDIFrameWnd& frame);
    ~CcMainToolBar() override;

    CcZoomComboBox* zoomBox() const { return zoomBox_; }
    // Shows the zoom as "%d" percent without applying it, and remembers the view it serves.
    void setZoomText(CView* view, double zoom);
    // Idle-time state of the box: disabled (its selection removed) without an active image
    // view or while that view prepares printing; a newly active view shows its zoom. The
    // active view (or none) becomes the view the box serves.
    void updateZoomBox();
    // Set while the tool bar writes the box's text itself.
    bool updatingZoomBox() const { return updating_; }
    CView* zoomBoxView() const { return zoomBoxView_; }
    QString zoomBoxText() const;
    // The three static windows over separators 4, 7 and 11.
    QLabel* staticWindow(int index) const { return statics_[index]; }

  private:
    // The box lost the focus: the served view takes its text as the new zoom.
    void applyZoomBox();
    // An item was chosen: its text goes into the edit field, the focus back to the document.
    void zoomItemChosen(int index);
    void writeZoomPercent(double zoom);

    CMDIFrameWnd& frame_;
    CcZoomComboBox* zoomBox_ = nullptr;
    bool updating_ = false;
    QLabel* statics_[3] = {};
    QPointer<CView> zoomBoxView_;
};
