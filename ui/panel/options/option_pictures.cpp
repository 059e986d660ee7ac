/*
 * Draws stand-alone pictures for the option box's buttons and registers them under the ids the
 * controls use. The list from controlPlaces drives it: a control's kind chooses the look, its home
 * size gives one half, and its id or bitmap number is the key. Registration passes a drawing
 * function that paints both halves into one image. optionPictureHalf follows the same rule for the
 * key, so the two must change together.
 */
#include "ui/panel/options/option_pictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QString>

#include "ui/controls/bars/button_bitmaps.h"
#include "ui/panel/options/option_places.h"

namespace options {

namespace {

const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kText(0x00, 0x00, 0x00);

void drawEdge(QPainter& p, QRect r, bool sunken) {
    p.setPen(sunken ? kShadow : kHighlight);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? kHighlight : kShadow);
    // The bottom and right lines come second and so own the two corners they share with the first
    // pair. Raised means light above and left, dark below and right; sunken swaps them.
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// A glyph standing for a sub-tool: a distinct mark per id so buttons tell apart.
void drawMark(QPainter& p, QRect r, int32_t id) {
    p.setPen(kText);
    p.setBrush(Qt::NoBrush);
    // A one pixel outline reaches one pixel past the rectangle's right and bottom, so 6 there
    // against 5 balances the margins: in a 22 pixel half the frame covers 5 to 16.
    const QRect inner = r.adjusted(5, 5, -6, -6);
    // The shape comes from id % 4 and the dots from (id / 4) % 3, so marks repeat after 12 ids.
    // 2628, 2632 and 2636 are all rectangles, with no, one and two dots. A family of up to 12
    // consecutive ids stays distinct.
    switch (id % 4) {
        case 0:
            p.drawRect(inner);
            break;
        case 1:
            p.drawEllipse(inner);
            break;
        case 2:
            p.drawPolyline(QPolygon({inner.bottomLeft(), inner.center(), inner.topRight()}));
            break;
        default:
            p.drawLine(inner.topLeft(), inner.bottomRight());
            p.drawLine(inner.bottomLeft(), inner.topRight());
            break;
    }
    // A dot count tells the sub-tools of one mark apart.
    for (int i = 0; i < (id / 4) % 3; ++i) p.drawPoint(r.left() + 3 + 2 * i, r.bottom() - 3);
}

void drawArrow(QPainter& p, QRect r, bool horizontal) {
    p.setPen(kText);
    const QPoint c = r.center();
    if (horizontal) {
        p.drawLine(r.left() + 2, c.y(), r.right() - 2, c.y());
        p.drawPolyline(QPolygon(
            {{r.left() + 5, c.y() - 3}, {r.left() + 2, c.y()}, {r.left() + 5, c.y() + 3}}));
        p.drawPolyline(QPolygon(
            {{r.right() - 5, c.y() - 3}, {r.right() - 2, c.y()}, {r.right() - 5, c.y() + 3}}));
    } else {
        p.drawLine(c.x(), r.top() + 2, c.x(), r.bottom() - 2);
        p.drawPolyline(
            QPolygon({{c.x() - 3, r.top() + 5}, {c.x(), r.top() + 2}, {c.x() + 3, r.top() + 5}}));
        p.drawPolyline(QPolygon(
            {{c.x() - 3, r.bottom() - 5}, {c.x(), r.bottom() - 2}, {c.x() + 3, r.bottom() - 5}}));
    }
}

enum class Look { Caption, Mark, ArrowLR, ArrowUD, Pen };

QImage drawPicture(QSize half, Look look, int32_t id, const QString& caption) {
    QImage image(half.width() * 2, half.height(), QImage::Format_RGB32);
    image.fill(kFace);
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int side = 0; side < 2; ++side) {
        const QRect r(side * half.width(), 0, half.width(), half.height());
        const bool down = side == 1;
        // Arrows and the pen stroke get no frame and ignore the shift below, so their two halves
        // look the same.
        if (look != Look::ArrowLR && look != Look::ArrowUD && look != Look::Pen) {
            // One pixel less to the right and below: in a 22 pixel half the frame runs from 0 to
            // 20.
            drawEdge(p, r.adjusted(0, 0, -1, -1), down);
        }
        // The down half's content moves one pixel right and down to look pressed. That half is the
        // right one, so the shift cannot reach into the other half.
        const QRect content = down ? r.translated(1, 1) : r;
        switch (look) {
            case Look::Caption:
                p.setPen(kText);
                p.drawText(content, Qt::AlignCenter, caption);
                break;
            case Look::Mark:
                drawMark(p, content, id);
                break;
            case Look::ArrowLR:
                drawArrow(p, r, true);
                break;
            case Look::ArrowUD:
                drawArrow(p, r, false);
                break;
            case Look::Pen:
                p.setPen(kText);
                p.drawLine(r.left() + 4, r.bottom() - 3, r.right() - 4, r.top() + 3);
                break;
        }
    }
    return image;
}

void registerIfMissing(int32_t id, QSize half, Look look, const char* caption) {
    // A picture that is already there wins, whoever registered it.
    if (!loadMappedButtonBitmap(id).isNull()) return;
    const QString text = QString::fromUtf8(caption);
    // The capture is by value and the caption is already a QString, so the function depends on
    // nothing that ends with this call.
    registerButtonBitmap(id, [=] { return drawPicture(half, look, id, text); });
}

}  // namespace

QSize optionPictureHalf(int32_t id) {
    for (const ControlPlace& place : controlPlaces()) {
        const bool drawsOwnId =
            place.kind == ControlKind::PictureCheck || place.kind == ControlKind::Command;
        // Captioned kinds are keyed by the control id, the other two by the bitmap number: 2628
        // gives 22x22, while 2637, the button that draws it, gives an empty size. Bitmaps 2516 and
        // 2518 are each used by two controls, and the first match serves both because both places
        // are 16x16.
        if ((drawsOwnId && place.id == id) ||
            ((place.kind == ControlKind::SubTool || place.kind == ControlKind::Picture) &&
             place.bitmap == id)) {
            return place.home.size();
        }
    }
    return {};
}

void registerOptionPictures() {
    for (const ControlPlace& place : controlPlaces()) {
        switch (place.kind) {
            case ControlKind::PictureCheck:
            case ControlKind::Command:
                registerIfMissing(place.id, place.home.size(), Look::Caption, place.text);
                break;
            case ControlKind::SubTool:
                registerIfMissing(place.bitmap, place.home.size(), Look::Mark, "");
                break;
            case ControlKind::Picture:
                // Besides the two arrow bitmaps, the table's only other picture is 2476, which
                // gets the pen stroke.
                registerIfMissing(place.bitmap, place.home.size(),
                                  place.bitmap == 2516   ? Look::ArrowLR
                                  : place.bitmap == 2518 ? Look::ArrowUD
                                                         : Look::Pen,
                                  "");
                break;
            default:
                break;
        }
    }
}

}  // namespace options
