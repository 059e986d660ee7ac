/*
 * Writes a whole number into a layer row's edit field.
 */
#include "ui/books/layer/layer_edit_boxes.h"

void CLayerNameBox::setInt(int32_t value) {
    setText(QString::number(value));
}
