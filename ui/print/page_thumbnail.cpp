#include "ui/print/page_thumbnail.h"

#include <QPainter>
#include <algorithm>

PageThumbnail::PageThumbnail(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(kControlId));
    setMinimumSize(160, 160);
}

void PageThumbnail::setLayout(const PageSetupData& record, page_geometry::Size margins,
                              bool framedOutline) {
    record_ = record;
    margins_ = margins;
    framedOutline_ = framedOutline;
    update();
}

QRect PageThumbnail::sheetRect(QSize client, page_geometry::Size area) {
    if (area.width <= 0 || area.height <= 0) return {};
    // A twentieth off each side, squared around the centre, the sheet's aspect fitted in.
    const QRect inner(client.width() / 20, client.height() / 20,
                      client.width() - 2 * (client.width() / 20),
                      client.height() - 2 * (client.height() / 20));
    const int side = std::min(inner.width(), inner.height());
    const QRect square(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
    int w = side, h = side;
    if (area.width >= area.height)
        h = int(int64_t(side) * area.height / area.width);
    else
        w = int(int64_t(side) * area.width / area.height);
    return QRect(square.left() + (side - w) / 2, square.top() + (side - h) / 2, w, h);
}

void PageThumbnail::paintEvent(QPaintEvent*) {
    const PageSetupData& r = record_;
    const page_geometry::Size area = page_geometry::sheetArea(
        {r.paperWidth, r.paperHeight}, std::clamp(r.tilesAcross, 1, 999),
        std::clamp(r.tilesDown, 1, 999), {r.tileMarginAcross, r.tileMarginDown});
    const QRect sheet = sheetRect(size(), area);
    if (sheet.isEmpty()) return;
    QPainter painter(this);
    const double scale = double(sheet.width()) / area.width;
    auto sx = [&](int64_t v) { return sheet.left() + int(v * scale); };
    auto sy = [&](int64_t v) { return sheet.top() + int(v * scale); };
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    for (int i = 0; i + 1 < std::clamp(r.tilesAcross, 1, 999); ++i) {
        const int x = sx(page_geometry::tileContentEnd(i, r.paperWidth, r.tileMarginAcross));
        painter.drawLine(x, sheet.top(), x, sheet.bottom());
    }
    for (int i = 0; i + 1 < std::clamp(r.tilesDown, 1, 999); ++i) {
        const int y = sy(page_geometry::tileContentEnd(i, r.paperHeight, r.tileMarginDown));
        painter.drawLine(sheet.left(), y, sheet.right(), y);
    }
    // The image, within the printable part of the sheet.
    painter.setClipRect(QRect(QPoint(sx(margins_.width), sy(margins_.height)),
                              QPoint(sx(int64_t(area.width) - margins_.width) - 1,
                                     sy(int64_t(area.height) - margins_.height) - 1)));
    const int outline =
        framedOutline_ && (r.printOptions & 0x40) ? std::max(1, int(r.frameWidth * scale)) : 1;
    painter.setPen(QPen(Qt::black, outline));
    painter.setBrush(QColor(127, 127, 127));
    painter.drawRect(
        QRect(QPoint(sx(r.left), sy(r.top)), QPoint(sx(int64_t(r.left) + r.printedWidth) - 1,
                                                    sy(int64_t(r.top) + r.printedHeight) - 1)));
}
