#include "ui/frame/zud_main_frame.h"

CZudMainFrame::CZudMainFrame() = default;
CZudMainFrame::~CZudMainFrame() = default;

int CZudMainFrame::OnCreate() {
    return 0;
}
