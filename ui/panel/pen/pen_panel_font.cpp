#include "ui/panel/pen/pen_panel_font.h"

#include "platform/host/glyph_outline.h"

QFont penNumberFont() {
    // 6912 / dots per inch tenths of a point: 9.6 pixels at any resolution.
    QFont font(QString::fromUtf8(JQ::substituteFaceName("ＭＳ ゴシック")));
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
