#pragma once
// The application's MDI main window.

#include "platform/docview/mdi_frame_wnd.h"

class CZudMainFrame : public CMDIFrameWnd {
  public:
    CZudMainFrame();
    ~CZudMainFrame() override;
    // Window creation: 0, or -1 when a part could not be made.
    int OnCreate();
};
