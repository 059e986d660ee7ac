#include "ui/dialogs/doc_prop/my_icon.h"

#include <QPainter>

CMyIcon::CMyIcon(QWidget* parent) : QAbstractButton(parent) {
    // The button paints only its icon: no background is erased under it.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void CMyIcon::setFileIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void CMyIcon::paintEvent(QPaintEvent*) {
    if (icon_.isNull()) return;
    QPainter p(this);
    const QPoint centre = rect().center();
    icon_.paint(&p, QRect(centre.x() - 16, centre.y() - 16, 32, 32));
}
