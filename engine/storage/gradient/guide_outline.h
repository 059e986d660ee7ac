#pragma once
// The on-screen guide of a gradient's shape while its points are being placed: outline
// objects for the views' attachment rows.

#include <memory>

#include "engine/bitmap/runtime/jq_array.h"
#include "engine/storage/gradient/gradient_drawing.h"

namespace JQ {

// One guide figure: a line from a to b, or the oval or rectangle with corners a and b.
class GuideFigure : public GStroke {
  public:
    enum Form { line, oval, rectangle };
    GuideFigure(Form form, FloatPoint a, FloatPoint b) : form(form), a(a), b(b) {}
    GStroke* clone() const override { return std::make_unique<GuideFigure>(*this).release(); }

    Form form;
    FloatPoint a;
    FloatPoint b;
};

// Appends the guide of the current shape (2 to 7; nothing for others) through the two points.
void addGuideOutline(const FBitmapGrad& grad, Array<GStroke*>& outlines, FloatPoint first,
                     FloatPoint second);

}  // namespace JQ
