/*
 * Draws a small preview of the page layout. setLayout keeps copies of the record and margins and
 * requests a repaint; paintEvent then works out the sheet area, fits it into the widget with
 * sheetRect and scales lengths by a single factor taken from the widths. The sheet and its seams
 * are painted first, the image over them, and the marks and texts last, so later parts cover
 * earlier ones. drawDecorations gets the image edges already in widget pixels and the same scaling
 * function, which keeps the marks aligned with the image.
 */
#include "ui/print/page_thumbnail.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/controls/mul_div.h"
#include "ui/print/page_decorations.h"

PageThumbnail::PageThumbnail(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(kControlId));
    setMinimumSize(160, 160);
}

void PageThumbnail::setLayout(const PageSetupData& record, page_geometry::Size margins,
                              bool decorated) {
    record_ = record;
    margins_ = margins;
    decorated_ = decorated;
    update();
}

// In a 160 by 160 widget the margin is 8 pixels and the square's side 144. A sheet of 21000 by
// 29700 then becomes 101 wide and 144 high, placed at 29, 8.
QRect PageThumbnail::sheetRect(QSize client, page_geometry::Size area) {
    if (area.width <= 0 || area.height <= 0) return {};
    // A twentieth off each side, squared around the centre, the sheet's aspect fitted in.
    const QRect inner(client.width() / 20, client.height() / 20,
                      client.width() - 2 * (client.width() / 20),
                      client.height() - 2 * (client.height() / 20));
    const int side = std::min(inner.width(), inner.height());
    // The centre as a half of the width past the left edge (QRect::center() lies half a pixel
    // short of it on even sizes).
    const QRect square(inner.left() + inner.width() / 2 - side / 2,
                       inner.top() + inner.height() / 2 - side / 2, side, side);
    int w = side, h = side;
    // The 64-bit product leaves room for large tiled areas.
    if (area.width >= area.height)
        h = int(int64_t(side) * area.height / area.width);
    else
        w = int(int64_t(side) * area.width / area.height);
    return QRect(square.left() + (side - w) / 2, square.top() + (side - h) / 2, w, h);
}

void PageThumbnail::paintEvent(QPaintEvent*) {
    const PageSetupData& r = record_;
    // The same limits as in PagePropertyPage::sheetArea, so the preview and the page's
    // calculations agree on the area.
    const int tilesAcross = std::clamp(r.tilesAcross, 1, 999);
    const int tilesDown = std::clamp(r.tilesDown, 1, 999);
    const page_geometry::Size area =
        page_geometry::sheetArea({r.paperWidth, r.paperHeight}, tilesAcross, tilesDown,
                                 {r.tileMarginAcross, r.tileMarginDown});
    const QRect sheet = sheetRect(size(), area);
    // An area without width or height ends here, so the scaling below never divides by zero.
    if (sheet.isEmpty()) return;
    QPainter painter(this);
    // Record lengths shrink by the thumbnail sheet's width over the sheet area's.
    const auto scaled = [&](int64_t v) { return int(v * sheet.width() / area.width); };
    auto sx = [&](int64_t v) { return sheet.left() + scaled(v); };
    auto sy = [&](int64_t v) { return sheet.top() + scaled(v); };
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // A pen outline reaches one pixel past the rectangle's width and height, hence the adjustment.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    // There is one seam fewer than there are tiles: three tiles give two lines, a single tile
    // none.
    for (int i = 0; i + 1 < tilesAcross; ++i) {
        const int x = sx(page_geometry::tileContentEnd(i, r.paperWidth, r.tileMarginAcross));
        painter.drawLine(x, sheet.top(), x, sheet.bottom());
    }
    for (int i = 0; i + 1 < tilesDown; ++i) {
        const int y = sy(page_geometry::tileContentEnd(i, r.paperHeight, r.tileMarginDown));
        painter.drawLine(sheet.left(), y, sheet.right(), y);
    }
    // The image, within the printable part of the sheet.
    painter.save();
    // A QRect built from two points includes both, so the right and bottom ends are moved back by
    // one pixel. The save and restore around this part keep the clip from the decorations, which
    // may lie in the unprintable margin.
    painter.setClipRect(QRect(QPoint(sx(margins_.width), sy(margins_.height)),
                              QPoint(sx(int64_t(area.width) - margins_.width) - 1,
                                     sy(int64_t(area.height) - margins_.height) - 1)));
    // A thin frame line can scale to 0 pixels, so the outline is held to at least 1.
    const int outline =
        decorated_ && (r.printOptions & kPrintFrame) ? std::max(1, scaled(r.frameWidth)) : 1;
    painter.setPen(QPen(Qt::black, outline));
    painter.setBrush(QColor(127, 127, 127));
    // The sums are made in 64 bits, so a large offset plus a large size cannot overflow.
    const Edges image{sx(r.left), sy(r.top), sx(int64_t(r.left) + r.printedWidth),
                      sy(int64_t(r.top) + r.printedHeight)};
    painter.drawRect(
        QRect(QPoint(image.left, image.top), QPoint(image.right - 1, image.bottom - 1)));
    painter.restore();
    // A tiled layout's marks fall on other sheets than the image's edges: only a single sheet
    // previews them.
    if (decorated_ && tilesAcross == 1 && tilesDown == 1) {
        // Marks that reach past the sheet's edge are cut off there.
        painter.setClipRect(sheet);
        drawDecorations(painter, image, sheet.width(), scaled);
    }
}

void PageThumbnail::drawDecorations(QPainter& painter, Edges image, int sheetWidth,
                                    const std::function<int(int64_t)>& scaled) const {
    const PageSetupData& r = record_;
    const uint16_t options = r.printOptions;
    const int distance = scaled(r.thumbnailMarkDistance);
    const int length = scaled(r.centreMarkLength);
    const int halfGap = scaled(r.markGap) / 2;
    // A positive bleed moves the corner marks inward from the image's edges and a negative one
    // outward. With edges at 100 and 200 and a bleed of 5 pixels they stand at 105 and 195;
    // without the option they stand at the edges.
    const int bleed = options & kPrintBleed ? scaled(r.bleedWidth) : 0;
    // The box the marks stand on.
    const int left = image.left - distance, right = image.right + distance;
    const int top = image.top - distance, bottom = image.bottom + distance;
    const int cx = (image.left + image.right) / 2;
    const int cy = (image.top + image.bottom) / 2;
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    if (options & kPrintCornerMarks) {
        // On the trim lines, from the box outward.
        for (int y : {image.top + bleed, image.bottom - bleed}) {
            painter.drawLine(left, y, left - length, y);
            painter.drawLine(right, y, right + length, y);
        }
        for (int x : {image.left + bleed, image.right - bleed}) {
            painter.drawLine(x, top, x, top - length);
            painter.drawLine(x, bottom, x, bottom + length);
        }
    }
    // Each side of the box gets a cross: a long line along the side, `length` to either way of the
    // centre, and a short one of `halfGap` to either way across it.
    if (options & kPrintCentreMarks) {
        for (int y : {top, bottom}) {
            painter.drawLine(cx - length, y, cx + length, y);
            painter.drawLine(cx, y - halfGap, cx, y + halfGap);
        }
        for (int x : {left, right}) {
            painter.drawLine(x, cy - length, x, cy + length);
            painter.drawLine(x - halfGap, cy, x + halfGap, cy);
        }
    }
    if (!(options & (kPrintTitle | kPrintSubtitle))) return;
    // The record's size (tenths of a point) shrinks with the thumbnail sheet's width in
    // millimetres over the screen's resolution; a size below a pixel draws nothing.
    const int dpi = std::max(1, logicalDpiY());
    const int32_t sheetMillimetres = platform::MulDiv(sheetWidth, 2540, dpi * 100);
    // At 96 dpi a sheet 144 pixels wide counts as 38 millimetres; a text size of 480 then shrinks
    // to 190 and comes out 25 pixels high.
    const int32_t pixels =
        platform::MulDiv(platform::MulDiv(r.textSize, sheetMillimetres, dpi), dpi, 720);
    if (pixels <= 0) return;
    const QFont font = decorationFont(r, pixels);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    auto centred = [&](const QString& text, int textTop) {
        if (text.isEmpty()) return;
        const int w = metrics.horizontalAdvance(text);
        painter.drawText(QRect(cx - w / 2, textTop, w, metrics.height()), Qt::AlignCenter, text);
    };
    // The title ends `halfGap` above the box and the subtitle begins `halfGap` below it, both
    // centred on the image rather than on the sheet.
    if (options & kPrintTitle)
        centred(decorationText(r.titleText), top - halfGap - metrics.height());
    if (options & kPrintSubtitle) centred(decorationText(r.subtitleText), bottom + halfGap);
}
