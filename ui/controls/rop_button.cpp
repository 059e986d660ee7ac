/*
 * Paints a fixed-size box at the widget's top left corner and copies one row of the shared name
 * strip into it, chosen by rowIndex. The rest of the widget gets the button face colour.
 */
#include "ui/controls/rop_button.h"

#include "platform/controls/system_colors.h"
#include "ui/controls/button_edges.h"
#include "ui/controls/rop_button_strip.h"

#include <QPainter>

using platform::sysColor;

CRopButton::CRopButton(QWidget* parent) : QAbstractButton(parent) {}

void CRopButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), sysColor(platform::COLOR_BTNFACE));
    const QRect box(0, 0, 79, 14);
    painter.fillRect(box, Qt::white);
    drawEdgePair(painter, box, sysColor(platform::COLOR_BTNSHADOW),
                 sysColor(platform::COLOR_BTNHIGHLIGHT));
    // A row from outside the strip (an index the owner took from elsewhere) draws nothing.
    if (rowIndex < 0 || rowIndex >= kBlendNameRows) return;
    painter.drawImage(
        QPoint(3, 2), blendNameStrip(),
        QRect(0, kBlendNameRowHeight * rowIndex, kBlendNameWidth, kBlendNameRowHeight));
}
