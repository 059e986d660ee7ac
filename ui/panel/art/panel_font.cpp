/*
 * Makes the font shared by the panel's texts, measured once from the primary screen; a later
 * resolution change leaves it as it is.
 */
#include "ui/panel/art/panel_font.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/host/glyph_outline.h"

int32_t panelFontTenths(double dpi) {
    if (dpi < 1.0) dpi = 96.0;
    // The cast drops the fraction: 110 dpi gives 78, not 78.5.
    return static_cast<int32_t>(8640.0 / dpi);
}

const QFont& panelFont() {
    static const QFont font = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QFont made(QString::fromUtf8(JQ::substituteFaceName("ＭＳ Ｐゴシック")));
        made.setPointSizeF(panelFontTenths(screen ? screen->logicalDotsPerInchX() : 96.0) / 10.0);
        made.setWeight(QFont::Normal);
        return made;
    }();
    return font;
}
