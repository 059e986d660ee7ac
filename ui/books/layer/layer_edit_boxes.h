#pragma once
// The layer rows' name (1812) and opacity (1813) fields: the books' edit field under their own
// names. What a typed text does to the layer is the row list's business (CEleLayerView).

#include "ui/controls/bars/edit_ctrl.h"

#include <cstdint>

class CLayerNameBox : public CcEditCtrl {
  public:
    using CcEditCtrl::CcEditCtrl;
    // Shows the number in decimal ("%d").
    void setInt(int32_t value);
};

class CLayerOpequeBox : public CLayerNameBox {
  public:
    using CLayerNameBox::CLayerNameBox;
};
