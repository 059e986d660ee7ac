/*
 * Makes the checkable dropper button with which a colour window switches picking on and off; the
 * caller connects its toggled signal.
 */
#include "ui/colour/base/pick_button.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "ui/dialogs/dialog_item.h"

namespace {

// A dropper: a slanted barrel with a bulb, drawn here.
const QIcon& pickIcon() {
    // Built at the first call and shared by later buttons, because a QPixmap needs the
    // QGuiApplication to exist already.
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(3, 13, 10, 6);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(11.5, 4.5), 2.5, 2.5);
        return QIcon(pixmap);
    }();
    return icon;
}

}  // namespace

QToolButton* makePickButton(QWidget* parent, int id, QRect at) {
    // The parent owns and deletes the button.
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setIcon(pickIcon());
    button->setGeometry(at);
    setDialogItemId(*button, id);
    button->setAccessibleName(QStringLiteral("ｽﾎﾟｲﾄ"));
    return button;
}
