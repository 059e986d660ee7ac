/*
 * Implements the tab row on a plain widget, which keeps the picture list and the current index
 * itself and does its own layout, hit testing and painting. itemRect is the one source of tab
 * positions, shared by the mouse and paint code, so a click lands on the tab that is seen there.
 * Only a mouse press calls selChanged_; fillTabs and setCurrentIndex just repaint.
 */
#include "ui/panel/colour/box/color_tab_ctrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/controls/control_id.h"

ColorTabCtrl::ColorTabCtrl(QWidget* parent, platform::NotifyReceiver& box)
    : QWidget(parent), box_(box) {
    platform::setControlId(*this, kControlId);
}

void ColorTabCtrl::fillTabs(const std::vector<int>& images) {
    images_ = images;
    // An index of -1 means that there are no tabs; otherwise current_ stays within 0 and count() -
    // 1.
    current_ = images_.empty() ? -1 : 0;
    update();
}

void ColorTabCtrl::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return;
    current_ = index;
    update();
}

QRect ColorTabCtrl::itemRect(int index) const {
    return QRect(2 + kTabWidth * index, 2, kTabWidth, kTabHeight);
}

void ColorTabCtrl::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < count(); ++i) {
        if (!itemRect(i).contains(event->position().toPoint())) continue;
        // A press on the tab that is already current reports nothing.
        if (i == current_) return;
        // The new index is stored before the handler runs, because the handler reads it through
        // currentIndex().
        current_ = i;
        update();
        if (selChanged_) selChanged_();
        return;
    }
}

void ColorTabCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().dark().color());
    // The page frame starts right under the tabs at y = 18. An outline drawn by drawRect reaches
    // one pixel beyond the given size, so the height less 19 ends on the widget's last row.
    p.drawRect(QRect(0, 2 + kTabHeight, width() - 1, height() - 3 - kTabHeight));
    for (int i = 0; i < count(); ++i) {
        const QRect r = itemRect(i);
        p.fillRect(r, i == current_ ? palette().base() : palette().button());
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The 21-pixel picture is centred in the 31-pixel tab, (31 - 21) / 2 = 5. The tab's
        // position looks up the picture number in images_, so the two may differ.
        p.drawImage(r.x() + 5, r.y() + 2, tabImage(images_[size_t(i)]));
    }
}

QImage ColorTabCtrl::tabImage(int index) {
    QImage image(21, 13, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const bool tone = index >= 5;
    switch (index) {
        case 0:
        case 5:  // a grid of samples
            // Samples of 4 x 5 repeat every 5 x 6 pixels, which leaves white lines between them;
            // the greys run from 40 to 40 + 150 + 20 = 210.
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 2; ++j)
                    p.fillRect(1 + 5 * i, 1 + 6 * j, 4, 5,
                               tone ? QColor::fromHsv(0, 0, 40 + 50 * i + 20 * j)
                                    : QColor::fromHsv(90 * i + 45 * j, 200, 230));
            break;
        case 1:  // a plane of colours
            for (int x = 0; x < 21; ++x)
                for (int y = 0; y < 13; ++y)
                    image.setPixel(x, y, QColor::fromHsv(x * 17, 255, 255 - y * 15).rgb());
            break;
        case 2:  // a strip between two colours with a marker
            for (int x = 0; x < 21; ++x) p.fillRect(x, 3, 1, 7, QColor(255 - x * 12, 0, x * 12));
            p.fillRect(10, 0, 1, 13, Qt::black);
            break;
        case 3:
        case 6:  // a gradient
            for (int x = 0; x < 21; ++x)
                p.fillRect(
                    x, 0, 1, 13,
                    tone ? QColor(x * 12, x * 12, x * 12) : QColor(x * 12, 80, 255 - x * 12));
            break;
        default:  // a texture: a checker
            for (int x = 0; x < 21; ++x)
                for (int y = 0; y < 13; ++y)
                    if ((x / 3 + y / 3) % 2) image.setPixel(x, y, tone ? 0xFF606060 : 0xFFB06030);
            break;
    }
    return image;
}
