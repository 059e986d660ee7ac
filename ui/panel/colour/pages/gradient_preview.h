#pragma once
// The gradient pages' preview: the ramp from the start to the end colour as the page hands it
// over (the page has already swapped the colours for a reversed direction).

#include <QWidget>

#include "tools/params/color_tone_block.h"

class GradientPreview : public QWidget {
  public:
    explicit GradientPreview(QWidget* parent) : QWidget(parent) {}

    void setGradient(JQ::ColorSpec start, JQ::ColorSpec end, const JQ::RampSettings& ramp);

    const JQ::ColorSpec& start() const { return start_; }
    const JQ::ColorSpec& end() const { return end_; }
    const JQ::RampSettings& ramp() const { return ramp_; }
    int updates() const { return updates_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    JQ::ColorSpec start_;
    JQ::ColorSpec end_;
    JQ::RampSettings ramp_;
    int updates_ = 0;  // how often the page handed a gradient over
};
