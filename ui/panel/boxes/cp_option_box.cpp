#include "ui/panel/boxes/cp_option_box.h"

#include "platform/controls/control_id.h"

CpOptionBox::CpOptionBox(JQ::CCommandPanel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
}
