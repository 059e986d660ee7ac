#pragma once
// The MDI child frame around one image view, with its two rulers.

#include "platform/docview/mdi_child_wnd.h"

class CZudChildFrame : public CMDIChildWnd {
  public:
    CZudChildFrame();
    ~CZudChildFrame() override;
    int OnCreate() override;
};
