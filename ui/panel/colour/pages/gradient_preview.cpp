/*
 * Stores the gradient a page hands over and paints it on the next paint event, through the same
 * ramp drawing that the sample grids use.
 */
#include "ui/panel/colour/pages/gradient_preview.h"

#include <QPainter>

#include "tools/params/color_para_base.h"
#include "ui/panel/colour/pages/sample_draw.h"

void GradientPreview::setGradient(JQ::ColorSpec start, JQ::ColorSpec end,
                                  const JQ::RampSettings& ramp) {
    start_ = start;
    end_ = end;
    ramp_ = ramp;
    ++updates_;
    update();
}

void GradientPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A temporary block, so clearing reverse leaves ramp() as handed over.
    JQ::ColorParaBase block;
    block.color1 = start_;
    block.color2 = end_;
    block.ramp = ramp_;
    block.ramp.reverse = 0;  // the colours come in drawing order
    drawRampSample(painter, block, rect());
}
