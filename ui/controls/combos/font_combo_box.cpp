/*
 * Lists the scalable font families and draws each as an icon and a name. The constructor prepares
 * the icon once with an alpha channel, so drawItem can lay it over either row colour.
 * fitItemHeight takes its height from the font of the moment and has to be called again after a
 * font change.
 */
#include "ui/controls/combos/font_combo_box.h"

#include "platform/controls/system_colors.h"
#include "ui/controls/combos/combo_bitmaps.h"

#include <QFontDatabase>
#include <QPainter>
#include <cmath>

using platform::sysColor;

QStringList scalableFontFamilies() {
    QStringList out;
    for (const QString& family : QFontDatabase::families()) {
        if (family.startsWith(u'@') || !QFontDatabase::isScalable(family)) continue;
        out.append(family);
    }
    return out;
}

CFontComboBox::CFontComboBox(QWidget* parent, uint32_t controlId)
    : OwnerDrawComboBox(parent, controlId, 16) {
    // The icon's magenta pixels are transparent: a mask keeps them off the row.
    const QImage bitmap = comboBitmap(kTrueTypeIconId);
    icon_ = bitmap.convertToFormat(QImage::Format_ARGB32);
    // The key has alpha FF, as pixel() reports for an RGB32 picture, so the test reads the source
    // bitmap.
    for (int y = 0; y < icon_.height(); ++y)
        for (int x = 0; x < icon_.width(); ++x)
            if (bitmap.pixel(x, y) == kIconTransparentColour) icon_.setPixel(x, y, 0);
}

void CFontComboBox::addScalableFamilies() {
    addItems(scalableFontFamilies());
}

void CFontComboBox::fitItemHeight() {
    const QFont& f = font();
    int height = f.pixelSize();
    // pixelSize() is -1 for a font set in points; 9 points at 96 dpi give 12 pixels and so an item
    // height of 14.
    if (height <= 0) height = static_cast<int>(std::lround(f.pointSizeF() * logicalDpiY() / 72.0));
    if (height == 0) return;
    height = std::abs(height) + 2;
    setItemHeight(height);
    // The field follows: the box keeps its frame around a field of the new height.
    const int frame = this->height() - selectionFieldRect().height();
    // A widget of 26 pixels with a 20-pixel field has a frame of 6, so 14-pixel items make it 20
    // tall.
    setFixedHeight(height + frame);
}

void CFontComboBox::drawItem(QPainter& painter, const ComboItemDraw& item) {
    const QRect& r = item.rect;
    painter.fillRect(r,
                     sysColor(item.selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
    // Centres the 12-pixel icon: in a row of 16 it covers pixels 2 to 13.
    const int middle = r.top() + r.height() / 2;
    painter.drawImage(QPoint(r.left() + 4, middle - 6), icon_);
    const QColor ink =
        sysColor(item.selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT);
    drawComboText(painter, r.left() + 20, centredComboTextTop(painter, r), itemText(item.index),
                  ink);
}
