#include "ui/panel/boxes/cp_book_box.h"

#include "platform/controls/control_id.h"

CpBookBox::CpBookBox(JQ::CCommandPanel& model, QWidget* parent) : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
}
