#include "ui/frame/zud_child_frame.h"

CZudChildFrame::CZudChildFrame() = default;
CZudChildFrame::~CZudChildFrame() = default;

int CZudChildFrame::OnCreate() {
    return 0;
}
