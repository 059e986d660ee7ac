/*
 * Paints the pictures of the colour box's buttons in code and registers them under their bitmap
 * ids. Each id selects a size and a small drawing function; strip calls that function twice, for
 * the released and the pressed half, and drawButtonHalf adds the edge around it. A drawing
 * function must therefore place everything relative to the rectangle it gets, since that rectangle
 * differs between the halves.
 */
#include "ui/panel/colour/box/colour_button_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <functional>

#include "ui/controls/bars/button_bitmaps.h"

namespace {

namespace cb = colour_bitmaps;

// The classic 3D greys; the loader maps them to the system's button colours.
const QColor kFace(0xC0, 0xC0, 0xC0), kShadow(0x80, 0x80, 0x80), kLight(0xFF, 0xFF, 0xFF),
    kInk(0x00, 0x00, 0x00);

using FaceDrawer = std::function<void(QPainter&, const QRect&)>;

// One half: the face with a raised (or, pressed, sunken) edge, the drawing inside the edge,
// moved one pixel right and down when pressed as a pushed button shows it.
void drawButtonHalf(QPainter& p, QRect half, bool pressed, const FaceDrawer& face) {
    p.fillRect(half, kFace);
    const QColor topLeft = pressed ? kShadow : kLight;
    const QColor bottomRight = pressed ? kLight : kShadow;
    p.fillRect(half.left(), half.top(), half.width(), 1, topLeft);
    p.fillRect(half.left(), half.top(), 1, half.height(), topLeft);
    // The bottom and right lines come after the top and left ones and so own the two corner pixels
    // that they share with them.
    p.fillRect(half.left(), half.bottom(), half.width(), 1, bottomRight);
    p.fillRect(half.right(), half.top(), 1, half.height(), bottomRight);
    // The inset of 3 pixels on each side turns a 42 x 20 button into a 36 x 14 drawing area.
    QRect inner = half.adjusted(3, 3, -3, -3);
    if (pressed) inner.translate(1, 1);
    p.save();
    // Drawings may run past their area, so the clip keeps them off the one-pixel edge; save and
    // restore also stop a pen set by the drawing from leaking into the next half.
    p.setClipRect(half.adjusted(1, 1, -1, -1));
    face(p, inner);
    p.restore();
}

QImage strip(QSize size, const FaceDrawer& face) {
    // Both halves lie in one image of double width: for a 12 x 12 button it is 24 x 12, with the
    // pressed half starting at x = 12.
    QImage image(2 * size.width(), size.height(), QImage::Format_RGB32);
    image.fill(kFace);
    QPainter p(&image);
    drawButtonHalf(p, QRect(QPoint(0, 0), size), false, face);
    drawButtonHalf(p, QRect(QPoint(size.width(), 0), size), true, face);
    return image;
}

void drawRamp(QPainter& p, const QRect& r, bool mirror, bool reverse) {
    // QRect's right() is the last column inside the rectangle, so one is added to make the ramp
    // span the full width.
    QLinearGradient ramp(r.left(), 0, r.right() + 1, 0);
    const QColor a = reverse ? Qt::white : Qt::black;
    const QColor b = reverse ? Qt::black : Qt::white;
    ramp.setColorAt(0, a);
    // A mirrored ramp reaches the second colour halfway and returns to the first at the end.
    ramp.setColorAt(mirror ? 0.5 : 1, b);
    if (mirror) ramp.setColorAt(1, a);
    p.fillRect(r, ramp);
}

void drawPlus(QPainter& p, const QRect& r) {
    const QPoint c = r.center();
    // The two bars reach 4 pixels to each side of the centre and are 3 thick. In the released 22 x
    // 21 button the centre is (10, 10), so the plus covers columns and rows 6 to 14.
    p.fillRect(c.x() - 4, c.y() - 1, 9, 3, kInk);
    p.fillRect(c.x() - 1, c.y() - 4, 3, 9, kInk);
}

void drawChecks(QPainter& p, const QRect& r, QColor dark) {
    // Squares are always drawn whole, so the last row can pass the bottom of r: a height of 13
    // starts a row at offset 12 that needs two more pixels. The clip set in drawButtonHalf trims
    // what would touch the edge.
    for (int y = r.top(); y <= r.bottom(); y += 3)
        for (int x = r.left(); x <= r.right(); x += 3)
            if (((x - r.left()) / 3 + (y - r.top()) / 3) % 2) p.fillRect(x, y, 3, 3, dark);
}

}  // namespace

QImage drawColourButtonPicture(int32_t id) {
    switch (id) {
        case cb::kDefaultColours:
            // Small black over white squares, as the swatches show the default colours.
            return strip({12, 12}, [](QPainter& p, const QRect& r) {
                // The area is 6 x 6 here. The outline of size 3 covers 4 x 4 pixels and frames the
                // white square exactly; the black square comes last so that it overlaps the white
                // one's corner.
                p.fillRect(r.left() + 2, r.top() + 2, 4, 4, kLight);
                p.setPen(kInk);
                p.drawRect(r.left() + 2, r.top() + 2, 3, 3);
                p.fillRect(r.left(), r.top(), 3, 3, kInk);
            });
        case cb::kColourMode:
            return strip({42, 20}, [](QPainter& p, const QRect& r) {
                // Dividing by the width keeps the hue below 360: in the 36-pixel area the last
                // column gives 35 * 359 / 36 = 349.
                for (int x = r.left(); x <= r.right(); ++x)
                    p.fillRect(x, r.top() + 1, 1, r.height() - 2,
                               QColor::fromHsv((x - r.left()) * 359 / r.width(), 220, 240));
            });
        case cb::kToneMode:
            return strip({42, 20}, [](QPainter& p, const QRect& r) {
                drawRamp(p, r.adjusted(0, 1, 0, -1), false, false);
            });
        case cb::kAddSample:
            return strip({22, 21}, drawPlus);
        case cb::kReload:
            // The two end colours fetched again: a ramp with arrow heads at both ends.
            return strip({40, 21}, [](QPainter& p, const QRect& r) {
                // The ramp leaves 4 columns free at each end, which the arrow heads below fill
                // with their offsets 0 to 3.
                drawRamp(p, r.adjusted(4, 2, -4, -2), false, false);
                p.setPen(kInk);
                p.drawLine(r.left(), r.center().y(), r.left() + 3, r.top() + 2);
                p.drawLine(r.left(), r.center().y(), r.left() + 3, r.bottom() - 2);
                p.drawLine(r.right(), r.center().y(), r.right() - 3, r.top() + 2);
                p.drawLine(r.right(), r.center().y(), r.right() - 3, r.bottom() - 2);
            });
        case cb::kSolidTab:
            return strip({58, 19}, [](QPainter& p, const QRect& r) {
                // With an inner width of 52 the fields start every 13 pixels and are 12 wide, so
                // one column of the button face separates them.
                for (int i = 0; i < 4; ++i)
                    p.fillRect(r.left() + i * r.width() / 4, r.top(), r.width() / 4 - 1, r.height(),
                               QColor::fromHsv(i * 90, 200, 230));
            });
        case cb::kGradientTab:
        case cb::kToneGradientTab:
            return strip({id == cb::kGradientTab ? 61 : 117, 19},
                         [id](QPainter& p, const QRect& r) {
                             if (id == cb::kToneGradientTab) {
                                 drawRamp(p, r, false, false);
                                 return;
                             }
                             QLinearGradient ramp(r.left(), 0, r.right() + 1, 0);
                             ramp.setColorAt(0, QColor(200, 40, 40));
                             ramp.setColorAt(1, QColor(40, 40, 200));
                             p.fillRect(r, ramp);
                         });
        case cb::kTextureTab:
        case cb::kToneTextureTab:
            return strip({id == cb::kTextureTab ? 57 : 117, 19}, [id](QPainter& p, const QRect& r) {
                // drawChecks paints only every other square, so the light ground has to be laid
                // first.
                p.fillRect(r, kLight);
                drawChecks(p, r, id == cb::kTextureTab ? QColor(176, 96, 48) : kShadow);
            });
        default:
            break;
    }
    // The four direction ids are consecutive: the upper two are mirrored and the odd offsets
    // reversed. Offset 3 thus gives white, black, white.
    if (id >= cb::kFirstDirection && id < cb::kFirstDirection + 4) {
        const int index = id - cb::kFirstDirection;
        return strip({58, 16}, [index](QPainter& p, const QRect& r) {
            drawRamp(p, r.adjusted(1, 0, -1, 0), index >= 2, index % 2 == 1);
        });
    }
    return {};
}

void registerColourButtonPictures() {
    static bool done = false;
    if (done) return;
    done = true;
    const int32_t ids[] = {cb::kDefaultColours,
                           cb::kColourMode,
                           cb::kToneMode,
                           cb::kAddSample,
                           cb::kReload,
                           cb::kSolidTab,
                           cb::kGradientTab,
                           cb::kTextureTab,
                           cb::kToneGradientTab,
                           cb::kToneTextureTab,
                           cb::kFirstDirection,
                           cb::kFirstDirection + 1,
                           cb::kFirstDirection + 2,
                           cb::kFirstDirection + 3};
    // What is registered is a function that draws the picture, not the picture; it captures the id
    // by value because it outlives the loop.
    for (int32_t id : ids) registerButtonBitmap(id, [id] { return drawColourButtonPicture(id); });
}
