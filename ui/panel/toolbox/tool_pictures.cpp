/*
 * Draws a button picture for a tool id with plain painter strokes and registers that drawing under
 * the id. registerToolPictures walks a range of ids and hands over drawToolPicture, which paints
 * two halves through drawHalf: first the bevel, then the glyph that pictureKindOf chose. The id
 * travels down to drawGlyph beside the kind, because path, filter and text-path pictures differ by
 * sub-tool. Glyph coordinates are fixed for a 22-pixel half, so another kToolPictureSize would
 * move the bevel but not the glyph.
 */
#include "ui/panel/toolbox/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/controls/bars/button_bitmaps.h"
#include "ui/panel/toolbox/tool_box_items.h"
#include "ui/panel/toolbox/tool_box_state.h"

namespace {

// The classic 3D greys; the loader maps them to the system's button colours.
const QColor kPictureFace(0xC0, 0xC0, 0xC0), kPictureShadow(0x80, 0x80, 0x80);
const QColor kPictureLight(0xFF, 0xFF, 0xFF), kPictureInk(0x00, 0x00, 0x00);

enum class Glyph {
    Wand,
    Rect,
    Oval,
    Polygon,
    Lasso,
    Line,
    QuarterArc,
    Arc,
    Brush,
    Air,
    Can,
    Text,
    Eraser,
    Finger,
    Stamp,
    Hose,
    Dropper,
    Loupe,
    Hand,
    Mask,
    Filter,
    Path,
    TextPath
};

// Lets several tools share one glyph: a rectangle serves as dotted outline, plain outline or
// filled shape, depending on the two flags.
struct PictureKind {
    Glyph glyph;
    bool dashed = false;  // selection outlines
    bool filled = false;  // filled shapes
};

// The three sub-tool ranges are tested before the switch, so their ids need no cases of their own.
// An id that matches nothing gets the plain rectangle, so there is a picture for whatever id is
// passed.
PictureKind pictureKindOf(int32_t id) {
    if (isPathSubTool(id)) return {Glyph::Path};
    if (isTextPathSubTool(id)) return {Glyph::TextPath};
    if (isFilterPen(id)) return {Glyph::Filter};
    switch (id) {
        case 2586:
            return {Glyph::Wand};
        case 2587:
            return {Glyph::Rect, true};
        case 2588:
            return {Glyph::Oval, true};
        case 2589:
            return {Glyph::Polygon, true};
        case 2590:
            return {Glyph::Lasso, true};
        case 2591:
            return {Glyph::Line};
        case 2592:
            return {Glyph::QuarterArc};
        case 2593:
            return {Glyph::Arc};
        case 2594:
            return {Glyph::Rect};
        case 2490:
            return {Glyph::Oval};
        case 2491:
            return {Glyph::Polygon};
        case 2597:
            return {Glyph::Rect, false, true};
        case 2598:
            return {Glyph::Oval, false, true};
        case 2599:
            return {Glyph::Polygon, false, true};
        case 2600:
            return {Glyph::Brush};
        case 2620:
            return {Glyph::Brush, true};
        case 2601:
            return {Glyph::Air};
        case 2602:
            return {Glyph::Can};
        case 2604:
            return {Glyph::Text};
        case 2603:
            return {Glyph::Eraser};
        case 2605:
            return {Glyph::Finger};
        case 2607:
            return {Glyph::Stamp};
        case 2612:
            return {Glyph::Hose};
        case 2613:
            return {Glyph::Dropper};
        case 2614:
            return {Glyph::Loupe};
        case 2615:
            return {Glyph::Hand};
        case 2659:
            return {Glyph::Mask};
        default:
            return {Glyph::Rect};
    }
}

// A pointer arrow, hollow for the direct selection, filled for the whole path.
void drawPathArrow(QPainter& p, bool filled) {
    p.setBrush(filled ? QBrush(kPictureInk) : QBrush(kPictureLight));
    p.drawPolygon(QPolygon({QPoint(6, 3), QPoint(6, 16), QPoint(9, 13), QPoint(12, 18),
                            QPoint(14, 17), QPoint(11, 12), QPoint(15, 12)}));
}

// The pen nib of the path pen and of the tools that add or take away anchors.
void drawPathPen(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(
        QPolygon({QPoint(4, 17), QPoint(5, 10), QPoint(10, 4), QPoint(15, 9), QPoint(9, 14)}));
    p.drawLine(4, 17, 8, 11);
}

// An anchor square as the path view draws one.
void drawAnchor(QPainter& p, int x, int y) {
    // Starts one pixel up and left of the point, so the 3 by 3 square is centred on it.
    p.fillRect(x - 1, y - 1, 3, 3, kPictureInk);
}

// One picture per path sub-tool: its gesture, with anchor squares where it makes them.
void drawPathToolGlyph(QPainter& p, int32_t id) {
    // The offset from the first sub-tool picks the gesture: 2632 - 2628 = 4 draws the pen alone.
    // drawGlyph comes here only for ids from 2628 to 2636, so the default case stands for offset
    // 8.
    switch (id - kFirstPathSubTool) {
        case 0:  // direct selection
            drawPathArrow(p, false);
            break;
        case 1:  // path selection
            drawPathArrow(p, true);
            break;
        case 2:  // rectangle
            p.drawRect(4, 6, 12, 9);
            // A one-pixel outline reaches x + width and y + height, here 4 + 12 = 16 and 6 + 9 =
            // 15, so the squares sit right on the corners.
            drawAnchor(p, 4, 6), drawAnchor(p, 16, 6), drawAnchor(p, 4, 15), drawAnchor(p, 16, 15);
            break;
        case 3:  // ellipse
            p.drawEllipse(3, 5, 14, 11);
            // The squares mark the top, right, bottom and left of an ellipse that spans 3 to 17
            // across and 5 to 16 down.
            drawAnchor(p, 10, 5), drawAnchor(p, 17, 10), drawAnchor(p, 10, 16),
                drawAnchor(p, 3, 10);
            break;
        case 4:  // path pen
            drawPathPen(p);
            break;
        case 5:  // add an anchor
            drawPathPen(p);
            p.drawLine(13, 15, 17, 15), p.drawLine(15, 13, 15, 17);
            break;
        case 6:  // delete an anchor
            drawPathPen(p);
            p.drawLine(13, 15, 17, 15);
            break;
        case 7:  // switch a corner and a smooth point
            p.drawPolyline(QPolygon({QPoint(3, 16), QPoint(10, 5), QPoint(17, 16)}));
            drawAnchor(p, 10, 5);
            p.drawLine(5, 5, 15, 5);
            break;
        default:  // cutter
            p.drawEllipse(3, 12, 5, 5), p.drawEllipse(12, 12, 5, 5);
            p.drawLine(7, 13, 15, 3), p.drawLine(13, 13, 5, 3);
            break;
    }
}

// Pen and brush are set from the flags before the switch, so a glyph that needs another fill has
// to change the brush itself. drawHalf saves and restores the painter around this call, which
// keeps such changes out of the next half.
void drawGlyph(QPainter& p, const PictureKind& kind, int32_t id) {
    QPen pen(kPictureInk);
    if (kind.dashed) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(kind.filled ? QBrush(kPictureInk) : Qt::NoBrush);
    const QPolygon poly({QPoint(5, 15), QPoint(9, 5), QPoint(16, 7), QPoint(15, 16)});
    switch (kind.glyph) {
        case Glyph::Wand:
            p.drawLine(5, 17, 13, 9);
            p.drawLine(15, 4, 15, 8), p.drawLine(13, 6, 17, 6);
            break;
        case Glyph::Rect:
            p.drawRect(5, 6, 11, 9);
            break;
        case Glyph::Oval:
            p.drawEllipse(4, 5, 13, 11);
            break;
        case Glyph::Polygon:
            p.drawPolygon(poly);
            break;
        case Glyph::Lasso: {
            QPainterPath loop;
            loop.moveTo(6, 16);
            loop.cubicTo(2, 4, 20, 2, 16, 12);
            loop.cubicTo(14, 16, 8, 14, 9, 18);
            p.drawPath(loop);
            break;
        }
        case Glyph::Line:
            p.drawLine(4, 16, 17, 5);
            break;
        case Glyph::QuarterArc:
            // Qt counts arc angles in sixteenths of a degree, from three o'clock and
            // anticlockwise. The box is centred on (5, 16) with radius 11, so this quarter runs
            // from (16, 16) up to (5, 5); its other three quarters are not drawn.
            p.drawArc(-6, 5, 22, 22, 0, 90 * 16);
            break;
        case Glyph::Arc:
            p.drawArc(4, 6, 14, 14, 0, 180 * 16);
            break;
        case Glyph::Brush:
            p.drawLine(8, 12, 16, 4);
            // The tip is solid although the brush tools do not set the filled flag.
            p.setBrush(QBrush(kPictureInk));
            p.drawEllipse(4, 12, 5, 5);
            break;
        case Glyph::Air:
            // The remainders scatter the spray without a random source, so it looks the same at
            // each drawing. The first points are (6, 6), (11, 13), (16, 10) and (10, 7), and no
            // two of the nine share a column or a row.
            for (int i = 0; i < 9; ++i) p.drawPoint(6 + (i * 5) % 11, 6 + (i * 7) % 10);
            break;
        case Glyph::Can:
            p.drawRect(6, 8, 8, 9);
            // The handle is the upper half of a circle whose ends, at x 6 and 14, meet the top
            // corners of the can.
            p.drawArc(6, 4, 8, 8, 0, 180 * 16);
            break;
        case Glyph::Text:
            p.drawLine(5, 5, 16, 5), p.drawLine(10, 5, 10, 17);
            break;
        case Glyph::Eraser:
            p.drawPolygon(QPolygon({QPoint(4, 14), QPoint(11, 6), QPoint(17, 10), QPoint(10, 17)}));
            break;
        case Glyph::Finger:
            p.drawLine(7, 17, 7, 6), p.drawLine(7, 6, 10, 6), p.drawLine(10, 6, 10, 13);
            p.drawLine(10, 13, 15, 13), p.drawLine(15, 13, 15, 17);
            break;
        case Glyph::Stamp:
            p.drawRect(5, 13, 11, 3);
            p.drawRect(9, 5, 3, 8);
            break;
        case Glyph::Hose:
            p.drawEllipse(4, 4, 5, 5), p.drawRect(12, 6, 4, 4), p.drawEllipse(8, 12, 6, 6);
            break;
        case Glyph::Dropper:
            p.drawLine(5, 16, 13, 8);
            p.drawRect(13, 4, 4, 4);
            break;
        case Glyph::Loupe:
            p.drawEllipse(4, 4, 9, 9);
            p.drawLine(12, 12, 17, 17);
            break;
        case Glyph::Hand:
            // Gives four fingers, at x 6, 9, 12 and 15, which end on the top edge of the palm
            // below.
            for (int x = 6; x <= 15; x += 3) p.drawLine(x, 5, x, 12);
            p.drawRect(6, 12, 9, 5);
            break;
        case Glyph::Mask:
            p.drawRect(4, 4, 13, 13);
            p.drawEllipse(7, 7, 7, 7);
            break;
        case Glyph::Path:
            drawPathToolGlyph(p, id);
            break;
        case Glyph::Filter:
        case Glyph::TextPath: {
            // One family picture with a mark per sub-tool, so each sub-tool is told apart.
            const int32_t first =
                kind.glyph == Glyph::Filter ? kFirstFilterPen : kFirstTextPathSubTool;
            if (kind.glyph == Glyph::Filter) p.drawEllipse(4, 4, 8, 8);
            if (kind.glyph == Glyph::TextPath) p.drawLine(4, 6, 12, 6), p.drawLine(8, 6, 8, 12);
            // Counts from the first of the family, and the loop then sets one dot more than that.
            // Id 2763 gives n = 2 and three dots at x 4, 6 and 8. The last filter pen, 2765, gets
            // five, up to x 12.
            const int n = static_cast<int>(id - first);
            for (int i = 0; i <= n; ++i) p.drawPoint(4 + 2 * i, 17);
            break;
        }
    }
}

// Paints one half at the horizontal offset left, in coordinates that start at 0 again. A sunk half
// swaps the light and dark edges.
void drawHalf(QPainter& p, int32_t id, int left, bool sunk) {
    p.save();
    p.translate(left, 0);
    const int s = kToolPictureSize;
    p.fillRect(0, 0, s, s, kPictureFace);
    p.setPen(sunk ? kPictureShadow : kPictureLight);
    // These edges stop at pixel 20 of 0 to 21, which leaves the far corners to the lines drawn
    // next along the bottom and the right.
    p.drawLine(0, 0, s - 2, 0), p.drawLine(0, 0, 0, s - 2);
    p.setPen(sunk ? kPictureLight : kPictureInk);
    p.drawLine(0, s - 1, s - 1, s - 1), p.drawLine(s - 1, 0, s - 1, s - 1);
    if (!sunk) {
        p.setPen(kPictureShadow);
        p.drawLine(1, s - 2, s - 2, s - 2), p.drawLine(s - 2, 1, s - 2, s - 2);
    }
    // Moves only the glyph, since the bevel is already drawn, and so it seems to go down with the
    // button. The shapes reach 18 at most, so the shifted ones still stay inside the border at 21.
    if (sunk) p.translate(1, 1);
    drawGlyph(p, pictureKindOf(id), id);
    p.restore();
}

}  // namespace

QImage drawToolPicture(int32_t toolId) {
    QImage image(2 * kToolPictureSize, kToolPictureSize, QImage::Format_RGB32);
    image.fill(kPictureFace);
    QPainter p(&image);
    // The raised half has to be on the left and the sunk one on the right, as the button pictures
    // are laid out in that order.
    drawHalf(p, toolId, 0, false);
    drawHalf(p, toolId, kToolPictureSize, true);
    return image;
}

void registerToolPictures() {
    static bool done = false;
    if (done) return;
    done = true;
    // The range spans the ids pictureKindOf knows as well as many that are no tool; the name test
    // drops those, and the group ids with them.
    for (int32_t id = 2400; id < 2800; ++id) {
        if (!isToolBoxToolId(id) || !loadMappedButtonBitmap(id).isNull()) continue;
        // The id is captured by value, so the stored function keeps its own number after the loop
        // has moved on.
        registerButtonBitmap(id, [id] { return drawToolPicture(id); });
    }
}
