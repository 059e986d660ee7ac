#include "ui/panel/boxes/cp_color_box.h"

#include "platform/controls/control_id.h"

CpColorBox::CpColorBox(JQ::CCommandPanel& model, QWidget* parent) : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
}
