#pragma once
// A swatch: paints one colour source over its whole area (black without one) and tells its
// parent of a click with its control id.

#include <QWidget>
#include <memory>

#include "tools/params/color_value.h"
#include "ui/panel/colour/kinds/color_base.h"

namespace JQ {
class DataColorParaBase;
}

class CcColorFrame : public QWidget {
  public:
    CcColorFrame(QWidget* parent, int controlId);
    ~CcColorFrame() override;

    // A solid colour of the colour's red, green and blue; repainted at once.
    void setColor(JQ::ColorSpec colour);
    // The record as it paints (null: no source, not repainted).
    void setFromRecord(const JQ::DataColorParaBase* record, bool cmykDisplay);
    const CColorBase* source() const { return source_.get(); }
    int controlId() const { return controlId_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int controlId_;
    std::unique_ptr<CColorBase> source_;
};
