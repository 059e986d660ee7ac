/*
 * Draws what surrounds the image on one printed page: frame line, title and subtitle, corner marks
 * and centre marks, as the record's option bits ask. The record's lengths are first turned into
 * device pixels. The frame is then drawn clipped to the image's part on this page, and the clip is
 * widened to the page for the text and marks, which lie outside the image. Text and marks are
 * placed by the visible part, so a page of a tiled print has them about its own part, while the
 * frame follows the whole image.
 */
#include "ui/print/page_decorations.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

#include "platform/controls/mul_div.h"
#include "platform/host/cp932_text.h"
#include "platform/host/glyph_outline.h"

namespace {

using print_layout::Rect;

// Record lengths are hundredths of a millimetre: at 600 dpi a length of 100 is 600 * 100 / 2540,
// about 24 pixels.
constexpr int32_t kDecorationUnitsPerInch = 2540;
constexpr int32_t kOneMillimetre = 100;

void line(QPainter& painter, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    painter.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

}  // namespace

// The UTF-8 test comes first: bytes are converted from code page 932 just when they are not valid
// UTF-8.
QString decorationText(const std::string& bytes) {
    if (JQ::isUtf8(bytes)) return QString::fromStdString(bytes);
    return QString::fromStdString(JQ::utf8FromCp932(bytes));
}

QFont decorationFont(const PageSetupData& record, int32_t pixelSize) {
    const std::string face =
        JQ::isUtf8(record.textFont) ? record.textFont : JQ::utf8FromCp932(record.textFont);
    QFont font(QString::fromUtf8(JQ::substituteFaceName(face.c_str())));
    // Qt refuses a pixel size of zero or less, which a small text size at a low resolution can
    // round to.
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

void drawPageDecorations(QPainter& painter, const PageSetupData& record,
                         const PageDecorationArea& area) {
    const int32_t dpi = area.dpi.width;
    auto px = [dpi](int32_t length) {
        return platform::MulDiv(dpi, length, kDecorationUnitsPerInch);
    };
    const int32_t bleed = px(record.bleedWidth);
    const int32_t frame = std::max(1, px(record.frameWidth));
    const int32_t centreLength = px(record.centreMarkLength);
    const int32_t gap = px(record.markGap);
    const int32_t distance = px(record.markDistance);
    const int32_t markWidth = std::max(1, px(record.markLineWidth));
    const int32_t mm = px(kOneMillimetre);
    const Rect& v = area.visibleDestination;
    // The added one rounds an odd sum up: edges 0 and 101 give 51.
    const int32_t cx = (v.left + v.right + 1) / 2;
    const int32_t cy = (v.top + v.bottom + 1) / 2;
    const uint16_t options = record.printOptions;

    painter.save();
    if (options & kPrintFrame) {
        // Only the image's own edges on this page get their half of the pen outside the image.
        const Rect& s = area.visibleSource;
        // The pen is centred on the image's edge, so half its width falls outside. Where the image
        // goes on to another page, the clip ends at the visible part and the cut gets no frame
        // line. QRect takes inclusive corners, hence the - 1 on the right and bottom.
        const int32_t half = frame / 2;
        QRect clip(QPoint(v.left - (s.left <= area.source.left ? half : 0),
                          v.top - (s.top <= area.source.top ? half : 0)),
                   QPoint(v.right + (s.right >= area.source.right ? half : 0) - 1,
                          v.bottom + (s.bottom >= area.source.bottom ? half : 0) - 1));
        clip &= QRect(0, 0, area.pageSize.width, area.pageSize.height);
        painter.setClipRect(clip);
        QPen pen(Qt::black, frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            QRectF(area.image.left, area.image.top, area.image.width(), area.image.height()));
    }
    // Replaces the frame's clip, which would cut off the text and marks.
    painter.setClipRect(QRect(0, 0, area.pageSize.width, area.pageSize.height));

    if (options & (kPrintTitle | kPrintSubtitle)) {
        // The record's size is in tenths of a point.
        const QFont font =
            decorationFont(record, platform::MulDiv(record.textSize, area.dpi.height, 720));
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        // As long as the centre marks' stems reach below, so the text starts where a stem ends.
        const int32_t room = 2 * gap + mm;
        auto centred = [&](const QString& text, int32_t top) {
            if (text.isEmpty()) return;
            const int32_t w = metrics.horizontalAdvance(text);
            painter.drawText(QRect(cx - w / 2, top, w, metrics.height()), Qt::AlignCenter, text);
        };
        if (options & kPrintTitle)
            centred(decorationText(record.titleText), v.top - room - metrics.height());
        if (options & kPrintSubtitle) centred(decorationText(record.subtitleText), v.bottom + room);
    }

    // Flat caps end a mark exactly at its length; square ones would lengthen it by half the pen at
    // both ends.
    painter.setPen(QPen(Qt::black, markWidth, Qt::SolidLine, Qt::FlatCap));
    if (options & kPrintCornerMarks) {
        const int32_t length = 2 * gap;
        // Along the trim lines, outward from the mark distance.
        for (int32_t y : {v.top + bleed, v.bottom - bleed}) {
            line(painter, v.left - distance, y, v.left - distance - length, y);
            line(painter, v.right + distance, y, v.right + distance + length, y);
        }
        for (int32_t x : {v.left + bleed, v.right - bleed}) {
            line(painter, x, v.top - distance, x, v.top - distance - length);
            line(painter, x, v.bottom + distance, x, v.bottom + distance + length);
        }
    }
    if (options & kPrintCentreMarks) {
        // A centre mark is a bar parallel to the edge, crossed by a stem that starts one
        // millimetre off the image.
        const int32_t stem = mm + 2 * gap;
        line(painter, cx - centreLength, v.top - distance, cx + centreLength, v.top - distance);
        line(painter, cx, v.top - mm, cx, v.top - stem);
        line(painter, cx - centreLength, v.bottom + distance, cx + centreLength,
             v.bottom + distance);
        line(painter, cx, v.bottom + mm, cx, v.bottom + stem);
        line(painter, v.left - distance, cy - centreLength, v.left - distance, cy + centreLength);
        line(painter, v.left - mm, cy, v.left - stem, cy);
        line(painter, v.right + distance, cy - centreLength, v.right + distance, cy + centreLength);
        line(painter, v.right + mm, cy, v.right + stem, cy);
    }
    painter.restore();
}
