/*
 * Holds the blend-mode names and renders them once into a strip of equal rows, one name per row. A
 * name's place in the list is its row number, so reordering the list reorders the pictures.
 */
#include "ui/controls/rop_button_strip.h"

#include "platform/host/glyph_outline.h"

#include <QFont>
#include <QPainter>

const QStringList& blendModeNames() {
    // Needs at least kBlendNameRows entries, because the drawing loop indexes the list by row up
    // to that count.
    static const QStringList names = {
        QStringLiteral("通常"),    QStringLiteral("乗算"),       QStringLiteral("反転乗算"),
        QStringLiteral("加算"),    QStringLiteral("減算"),       QStringLiteral("ｽｸﾘｰﾝ"),
        QStringLiteral("ｵｰﾊﾞｰﾚｲ"), QStringLiteral("ｿﾌﾄﾗｲﾄ"),     QStringLiteral("ﾊｰﾄﾞﾗｲﾄ"),
        QStringLiteral("覆焼き"),  QStringLiteral("暗いところ"), QStringLiteral("明るいところ"),
        QStringLiteral("色相"),    QStringLiteral("彩度"),       QStringLiteral("色相と彩度"),
        QStringLiteral("輝度"),
    };
    return names;
}

namespace {

QImage drawBlendNameStrip() {
    QImage strip(kBlendNameWidth, kBlendNameRowHeight * kBlendNameRows, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QFont font(QString::fromUtf8(JQ::substituteFaceName("ＭＳ Ｐゴシック")));
    font.setPixelSize(kBlendNameRowHeight);
    font.setStyleStrategy(QFont::NoAntialias);  // crisp names on a 9-pixel row
    QPainter painter(&strip);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QStringList& names = blendModeNames();
    for (int row = 0; row < kBlendNameRows; ++row) {
        const QRect cell(0, row * kBlendNameRowHeight, kBlendNameWidth, kBlendNameRowHeight);
        // Without the clip, a glyph reaching beyond its cell would show up in the neighbouring
        // row's picture.
        painter.setClipRect(cell);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, names[row]);
    }
    return strip;
}

}  // namespace

const QImage& blendNameStrip() {
    // Drawn on the first call and kept for later ones. Text drawing needs the fonts, so the
    // application object must exist by then.
    static const QImage strip = drawBlendNameStrip();
    return strip;
}
