#include "ui/panel/boxes/cp_pen_box.h"

#include "platform/controls/control_id.h"

CpPenBox::CpPenBox(JQ::CCommandPanel& model, QWidget* parent) : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
}
