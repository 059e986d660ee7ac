#pragma once
// The MDI child frame around one image view, with its two rulers (shown by the ruler command)
// and the caption click that applies a zoom typed in the main tool bar's zoom box.

#include <cstdint>

#include <QString>

#include "platform/docview/mdi_child_wnd.h"

class CGaugeH;
class CGaugeV;

inline constexpr uint32_t kRulerCommand = 33218;
inline constexpr uint32_t kVerticalRulerId = 112, kHorizontalRulerId = 114;

// Whether a click on the caption lets the view apply the zoom box's text: the text as a number
// times 0.01 held as a float constant differs from the view's zoom (so a typed 100 differs from
// a zoom of exactly 1).
bool zoomBoxTextDiffers(const QString& text, double currentZoom);

class CZudChildFrame : public CMDIChildWnd {
  public:
    CZudChildFrame();
    ~CZudChildFrame() override;
    int OnCreate() override;

    bool rulersShown() const { return rulersShown_ != 0; }
    CGaugeH* horizontalRuler() const { return horizontalRuler_; }
    CGaugeV* verticalRuler() const { return verticalRuler_; }
    void onRulers();
    // Moves both rulers' markers to the mouse cursor while they are shown (on each mouse move).
    void updateRulerMarks();
    // The recorder's step for this frame (the ruler step): nothing to do, answers 1.
    int32_t runMacroCommand(int32_t code, int32_t a, int32_t b, int32_t c, int32_t d);
    // A press on the caption or border (before the frame activates).
    void onCaptionPress();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    CGaugeV* verticalRuler_ = nullptr;
    CGaugeH* horizontalRuler_ = nullptr;
    int32_t rulersShown_ = 0;
};
