/*
 * Keeps a fixed table of rows and draws each one from it. The row number ties everything together:
 * it indexes the table, the swatches loaded in the constructor and the items that addRows appends,
 * so addRows expects an empty box. The owner draws nothing itself; drawItem fills the background,
 * then places the rule or the swatch and text.
 */
#include "ui/controls/combos/color_range_combo_box.h"

#include "platform/controls/system_colors.h"
#include "ui/controls/combos/combo_bitmaps.h"

#include <QPainter>

using platform::sysColor;

namespace {

struct ColorRangeRow {
    const char* text;
    int swatchId;  // 0 for a separator
};

// The order is part of the interface, because a row's position is the value the owner gets.
// Separators need their text only to exist as items; drawItem never shows it.
constexpr std::array<ColorRangeRow, FCATSColorComboBox::kRowCount> kColorRangeRows = {{
    {"ｽﾎﾟｲﾄ指定", kSwatchEyedropperId},
    {"separator", 0},
    {"赤色系", kSwatchDarkRedId},
    {"黄色系", kSwatchYellowId},
    {"緑色系", kSwatchDarkGreenId},
    {"シアン系", kSwatchCyanId},
    {"青色系", kSwatchDarkBlueId},
    {"マゼンタ系", kSwatchMagentaId},
    {"separator", 0},
    {"ハイライト", kSwatchWhiteId},
    {"中間調", kSwatchGreyId},
    {"シャドウ", kSwatchBlackId},
}};

bool colorRangeRowValid(int row) {
    return row >= 0 && row < FCATSColorComboBox::kRowCount;
}

}  // namespace

FCATSColorComboBox::FCATSColorComboBox(QWidget* parent, uint32_t controlId)
    : SeparatorComboBox(parent, controlId, 16) {
    for (int row = 0; row < kRowCount; ++row) {
        // Separator rows keep the null image they start with.
        if (!rowIsSeparator(row))
            swatches_[size_t(row)] = comboBitmap(kColorRangeRows[size_t(row)].swatchId);
    }
}

QString FCATSColorComboBox::rowText(int row) {
    return colorRangeRowValid(row) ? QString::fromUtf8(kColorRangeRows[size_t(row)].text)
                                   : QString();
}

bool FCATSColorComboBox::rowIsSeparator(int row) {
    // A row outside the table is not a separator, and its text is empty.
    return colorRangeRowValid(row) && kColorRangeRows[size_t(row)].swatchId == 0;
}

const QImage& FCATSColorComboBox::swatch(int row) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const QImage none;
    return colorRangeRowValid(row) ? swatches_[size_t(row)] : none;
}

void FCATSColorComboBox::addRows() {
    for (int row = 0; row < kRowCount; ++row) addItem(rowText(row));
}

bool FCATSColorComboBox::isSeparatorItem(int index) const {
    return rowIsSeparator(index);
}

void FCATSColorComboBox::drawItem(QPainter& painter, const ComboItemDraw& item) {
    // Guards the direct table and swatch accesses below against an index such as -1.
    if (!colorRangeRowValid(item.index)) return;
    const QRect& r = item.rect;
    const bool separator = rowIsSeparator(item.index);
    QColor ink(0, 0, 0);
    QColor key = sysColor(platform::COLOR_WINDOW);
    if (item.selected && !separator) {
        key = sysColor(platform::COLOR_HIGHLIGHT);
        painter.fillRect(r, key);
        drawComboFocusRect(painter, r);
        ink = sysColor(platform::COLOR_HIGHLIGHTTEXT);
    } else if (item.selected) {
        key = QColor(255, 255, 255);
    } else {
        painter.fillRect(r, key);
    }
    const int middle = r.top() + r.height() / 2;
    if (separator) {
        painter.fillRect(QRect(r.left(), middle, r.width(), 1), QColor(0, 0, 0));
        return;
    }
    // The swatch's key pixels take the background on a copy, so the stored swatch keeps its blue.
    QImage keyed = swatches_[size_t(item.index)].copy();
    // QColor::rgb gives an opaque value, so the replaced pixels match the background just painted.
    const QRgb keyRgb = key.rgb();
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if (keyed.pixel(x, y) == kSwatchKeyColour) keyed.setPixel(x, y, keyRgb);
    // The swatch is 14 pixels high, so 7 above the middle centres it: a 16-pixel row starting at 0
    // has its middle at 8 and the swatch on rows 1 to 14. It covers 16 columns from offset 6,
    // ending 11 pixels before the text.
    painter.drawImage(QPoint(r.left() + 6, middle - 7), keyed);
    drawComboText(painter, r.left() + 33, centredComboTextTop(painter, r), rowText(item.index),
                  ink);
}
