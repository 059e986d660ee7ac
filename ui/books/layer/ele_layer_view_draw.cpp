// Drawing the rows: separators, the current row's frame, the boxes, thumbnails and the texts of
// the rows the in-row controls do not cover.
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "engine/tree/icon/cache_icon.h"
#include "platform/controls/system_colors.h"
#include "ui/books/layer/blend_modes.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_rows.h"
#include "ui/books/rowlist/flag_bitmaps.h"
#include "ui/controls/button_edges.h"

using layerrows::kRowHeight;
using platform::sysColor;

namespace {

// These values carry no alpha byte; QColor built from a QRgb ignores alpha, so both colours still
// paint opaque.
constexpr QRgb kRowSeparator = 0xC0C0C0;
constexpr QRgb kReferenceRowBackground = 0xE1E1E1;

// Raised and sunken edges pass the same two system colours to drawEdgePair in opposite order, so a
// change to one must be mirrored in the other.
void drawRaisedEdge(QPainter& painter, const QRect& r) {
    drawEdgePair(painter, r, sysColor(platform::COLOR_BTNHIGHLIGHT),
                 sysColor(platform::COLOR_BTNSHADOW));
}
void drawSunkenEdge(QPainter& painter, const QRect& r) {
    drawEdgePair(painter, r, sysColor(platform::COLOR_BTNSHADOW),
                 sysColor(platform::COLOR_BTNHIGHLIGHT));
}

// Our own 12 x 12 padlock for protected transparency.
void drawLockMark(QPainter& painter, int x, int y) {
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than its size: the shackle spans y + 1
    // to y + 6, and the body filled next from y + 5 paints over its lower end.
    painter.drawRect(QRect(x + 3, y + 1, 5, 5));
    painter.fillRect(QRect(x + 2, y + 5, 8, 6), Qt::black);
    painter.restore();
}
// The 16 x 16 layer badge: a small sheet.
void drawLayerBadge(QPainter& painter, int x, int y, bool onGrey) {
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(onGrey ? QColor(kReferenceRowBackground) : QColor(Qt::white));
    painter.drawRect(QRect(x + 2, y + 3, 11, 9));
    painter.restore();
}
// The 35 x 34 frame of a folder or adjustment layer thumbnail.
void drawSmallThumbnailFrame(QPainter& painter, int x, int y, bool current, bool folder) {
    painter.save();
    painter.setPen(current ? QColor(Qt::black) : sysColor(platform::COLOR_BTNSHADOW));
    painter.setBrush(Qt::NoBrush);
    // Both shapes end at y + 33. The folder's outline starts three pixels lower, which leaves room
    // for the 13-pixel tab line at y + 1.
    if (folder) {
        painter.drawRect(QRect(x, y + 3, 34, 30));
        painter.drawLine(x, y + 1, x + 12, y + 1);
        painter.drawLine(x, y + 1, x, y + 3);
    } else {
        painter.drawRect(QRect(x, y, 34, 33));
    }
    painter.restore();
}

}  // namespace

// The loop has no row limit of its own: it ends when rowToIndex gives a negative index or the row
// starts below the widget. An index past the last child only skips that row. With no folder shown,
// the white fill is all that is painted.
void CEleLayerView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!folder_) return;
    painter.setFont(font());
    const int32_t n = count();
    for (int32_t row = 0;; ++row) {
        const int32_t index = layerrows::rowToIndex(row, top_, n);
        const int y = row * kRowHeight;
        if (index < 0 || y >= height()) break;
        if (index >= n) continue;
        drawRow(painter, index, y);
    }
}

// Needs folder_ set and an index within its children, as paintEvent ensures; nothing is checked
// again here. Later steps paint over earlier ones, so backgrounds come first, then texts, boxes
// and the thumbnail.
void CEleLayerView::drawRow(QPainter& painter, int32_t index, int32_t y) {
    JQ::FBitmap& layer = *folder_->child(index);
    const int w = width();
    const bool current = index == current_;
    const bool reference = &layer == reference_;
    const bool pixel = layer.kind() == JQ::kindRGB || layer.kind() == JQ::kindCMYK;
    const bool folder = layer.kind() == JQ::kindGroup;
    const QColor face = sysColor(platform::COLOR_BTNFACE);
    // Being current wins over being the reference layer: such a row gets the button face and not
    // the reference grey.
    const QColor back = current ? face : QColor(reference ? kReferenceRowBackground : 0xFFFFFF);

    painter.fillRect(QRect(0, y + 37, w, 1), QColor(kRowSeparator));
    painter.setPen(Qt::black);
    if (current) {
        painter.setBrush(face);
        painter.drawRect(QRect(0, y, w - 2, 37));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, y, 21, 37));
        drawRaisedEdge(painter, QRect(22, y + 1, w - 24, 36));
    } else {
        // The fill starts at x = 22, so the reference grey does not reach the cell column, which
        // keeps the white from paintEvent.
        painter.fillRect(QRect(22, y, w - 23, 36), back);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, y, 21, 37));
    }
    drawRaisedEdge(painter, QRect(1, y + 1, 20, 36));

    const QString name = QString::fromUtf8(layer.name.c_str());
    painter.setPen(sysColor(platform::COLOR_WINDOWTEXT));
    if (current) {
        // A current pixel layer or folder gets no name here, and no current row gets its opacity
        // or blend mode here. Other current layers still have their name drawn, on a patch of face
        // colour.
        if (!pixel && !folder) {
            painter.fillRect(QRect(60, y + 3, 120, 16), face);
            painter.drawText(QRect(60, y + 3, 126, 16), Qt::AlignLeft | Qt::AlignTop, name);
        }
    } else {
        if (pixel) {
            drawLayerBadge(painter, 60, y + 20, reference);
            painter.drawText(QRect(80, y + 22, 110, 14), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromUtf8(blendModes()[blendMenuIndex(&layer)].text));
        }
        // Scales opacity down to a grey level: 32768 / 256 = 128 gives a middle grey, and a more
        // opaque layer a lighter swatch. Opacities from 0 to 65535 stay within the 0 to 255 that
        // QColor accepts.
        const int grey = layer.opacity / 256;
        painter.setPen(Qt::black);
        painter.setBrush(QColor(grey, grey, grey));
        painter.drawRect(QRect(194, y + 21, 19, 11));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(sysColor(platform::COLOR_WINDOWTEXT));
        painter.drawText(QRect(192, y + 3, w - 192, 16), Qt::AlignLeft | Qt::AlignTop,
                         QString::asprintf("%3d%%", layerrows::percentOfOpacity(layer.opacity)));
        painter.drawText(QRect(60, y + 3, 128, 16), Qt::AlignLeft | Qt::AlignTop, name);
    }

    drawSunkenEdge(painter, QRect(4, y + 4, 14, 14));
    painter.drawImage(QPoint(5, y + 5), rowFlagBitmap(layer.visible != 0));
    // Only a layer with an opequePlane has a protection box. An empty box means the plane is
    // editable, the padlock that it is not; mousePressEvent switches between the two.
    if (layer.opequePlane) {
        drawSunkenEdge(painter, QRect(4, y + 20, 14, 14));
        if (!layer.opequePlane->editable) drawLockMark(painter, 5, y + 21);
    }
    if (folder || !pixel) {
        drawSmallThumbnailFrame(painter, 23, y + 3, current, folder);
    } else {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(23, y + 2, 33, 33));
    }
    drawThumbnail(painter, layer, y);
}

// Painting can add to the icon cache, because iconOf makes and registers a missing one. When
// getIcon gives no data or an empty size, the frame drawn by drawRow stays empty.
void CEleLayerView::drawThumbnail(QPainter& painter, JQ::FBitmap& layer, int32_t y) {
    JQ::FBitmap::CacheIcon* icon = iconOf(&layer);
    int32_t w = 0;
    int32_t h = 0;
    const uint8_t* planar = icon->getIcon(w, h, 0);
    if (!planar || w <= 0 || h <= 0) return;
    QImage picture(w, h, QImage::Format_RGB32);
    // The icon holds three full planes, red, green and blue, one after another. For a 30 x 20 icon
    // a plane is 600 bytes, so the pixel at row 1, x 2 has its red at 32, green at 632 and blue at
    // 1232.
    const size_t plane = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (int32_t row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(row) * static_cast<size_t>(w) + x;
            line[x] = qRgb(planar[i], planar[plane + i], planar[2 * plane + i]);
        }
    }
    // These offsets follow the frames in drawRow: the large picture sits one pixel inside its
    // frame, the small one seven pixels in from the frame's corner. Move frame and picture
    // together.
    const bool small = layer.kind() == JQ::kindGroup || layer.kind() == JQ::kindFilter;
    painter.drawImage(small ? QPoint(30, y + 10) : QPoint(24, y + 3), picture);
}
