/*
 * Paints and stores both gradient kinds from one set of fields. For painting, the colours and ramp
 * settings become a ramp bitmap, the ramp goes into a gradient node of the rectangle's size, the
 * style sets the node's geometry, and the node is drawn into the image. The kind decides whether a
 * colour space is used and stored.
 */
#include "ui/panel/colour/kinds/color_grad.h"

#include <bit>
#include <memory>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/storage/gradient/gradient_drawing.h"
#include "engine/storage/ramp/gradation_bitmap.h"
#include "engine/tree/solid/fbitmap_grad.h"
#include "ui/panel/colour/kinds/paint_node.h"

namespace {

// Floats travel through the archive as the int32 with the same bits, so 0.5 is written as
// 0x3F000000 and comes back exactly.
float floatFromBits(int32_t bits) {
    return std::bit_cast<float>(bits);
}
int32_t bitsOfFloat(float v) {
    return std::bit_cast<int32_t>(v);
}

}  // namespace

void setPreviewShape(JQ::FBitmapGrad& grad, int32_t style, int32_t w, int32_t h) {
    const auto f = [](int32_t v) { return static_cast<float>(v); };
    // The halves and quarters are integer divisions made before the conversion to float: a width
    // of 33 puts the centre at 16.0, not 16.5.
    const JQ::FloatPoint centre{f(w / 2), f(h / 2)};
    switch (style) {
        case JQ::FBitmapGrad::shapeCircular:
            JQ::setCircular(grad, centre, {f(w), f(h / 2)});
            break;
        // The engine's own codes: 4 is the ellipse, 6 and 8 preview as the rectangle.
        case JQ::FBitmapGrad::shapeElliptic:
            JQ::setElliptic(grad, centre, {f(w), f(h / 4)});
            break;
        case JQ::FBitmapGrad::shapeSquare:
            JQ::setSquare(grad, centre, f(w / 2));
            break;
        case JQ::FBitmapGrad::shapeRectangular:
        case JQ::FBitmapGrad::shapeEdgeDistance:
            JQ::setRectangular(grad, centre, {f(w), f(h / 4)});
            break;
        case JQ::FBitmapGrad::shapeAngular:
            JQ::setAngular(grad, centre, {f(w), f(h / 2)});
            break;
        default:
            // Runs from the middle of the left edge to the middle of the right edge, so the colour
            // changes only across the width.
            JQ::setLinear(grad, {0.0f, f(h / 2)}, {f(w), f(h / 2)});
            break;
    }
}

void CColorGradCommon::paint(QImage& target, const QRect& rect) const {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    // The end colour is passed before the start colour; swapping them would reverse the gradient.
    // A tone gradient passes space 0 whatever its field holds.
    std::unique_ptr<JQ::FBitmap> ramp(JQ::createGradationBitmap(
        fields.end, fields.start, fields.mirror != 0, fields.middle, fields.factor, fields.repeat,
        fields.distortion, kind() == kindToneGradient ? 0 : fields.colorSpace, baseWeight_));
    if (!ramp) return;
    JQ::installGradientDrawing();
    JQ::FBitmapGrad model;
    std::unique_ptr<JQ::FBitmapGrad> grad(
        static_cast<JQ::FBitmapGrad*>(model.createEmpty(rect.width(), rect.height(), 0)));
    // release() gives up ownership of the ramp to the gradient, so it must not be used or freed
    // here afterwards.
    JQ::initRamp(*grad, ramp.release());
    JQ::gradientDrawing(*grad).smooth = 0;  // a swatch shows the ramp's own samples
    setPreviewShape(*grad, fields.style, rect.width(), rect.height());
    paintNodeInto(target, rect, *grad);
}

void CColorGradCommon::saveFields(JQ::ARCBase& arc) const {
    fields.start.write(arc);
    fields.end.write(arc);
    arc.writeByte(fields.mirror);
    arc.writeInt(bitsOfFloat(fields.middle));
    arc.writeInt(bitsOfFloat(fields.factor));
    arc.writeInt(fields.repeat);
    arc.writeInt(fields.distortion);
    arc.writeInt(fields.style);
    // loadFields tests the same condition; if the two differed, whatever follows in the archive
    // would be read from the wrong place.
    if (kind() == kindGradient) arc.writeInt(fields.colorSpace);
}

void CColorGradCommon::loadFields(JQ::ARCBase& arc) {
    // Everything is read into a local first, so an error halfway leaves the fields as they were.
    GradientFields read;
    read.start.read(arc);  // an inline count outside 0..4 is refused here
    read.end.read(arc);
    arc.readByte(read.mirror);
    int32_t v = 0;
    arc.readInt(v);
    read.middle = floatFromBits(v);
    arc.readInt(v);
    read.factor = floatFromBits(v);
    arc.readInt(read.repeat);
    arc.readInt(read.distortion);
    arc.readInt(read.style);
    if (kind() == kindGradient) arc.readInt(read.colorSpace);
    fields = read;
}
