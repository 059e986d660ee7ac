#pragma once
// A gradient preview: paints its colour gradient over its whole area (nothing before the first).

#include <QWidget>
#include <memory>

#include "tools/params/color_value.h"
#include "ui/panel/colour/kinds/color_grad.h"

class CcGradView : public QWidget {
  public:
    CcGradView(QWidget* parent, int controlId);
    ~CcGradView() override;

    void setGradient(JQ::ColorSpec start, JQ::ColorSpec end, uint8_t mirror, float middle,
                     float factor, int32_t repeat, int32_t distortion, int32_t style,
                     int32_t colorSpace);
    const CColorGrad* gradient() const { return gradient_.get(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<CColorGrad> gradient_;
};
