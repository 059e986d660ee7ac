#include "ui/panel/boxes/cp_tool_box.h"

#include "platform/controls/control_id.h"

CpToolBox::CpToolBox(JQ::CCommandPanel& model, QWidget* parent) : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
}
