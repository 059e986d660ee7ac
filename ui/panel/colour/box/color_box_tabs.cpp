/*
 * Builds the colour box's tab row on Qt's tab bar, with tabs of one fixed size that carry a small
 * painted picture and no text. Qt reports a change of the current tab whoever caused it, so the
 * filling_ flag is raised around the program's own changes and only the remaining ones reach
 * selChanged_. The handler gets no index and has to ask the control for it.
 */
#include "ui/panel/colour/box/color_box_tabs.h"

#include <QIcon>
#include <QPainter>

#include "platform/controls/control_id.h"

ColorBoxTabs::ColorBoxTabs(QWidget* parent, platform::NotifyReceiver& box)
    : CcColorTabCtrl(parent), box_(box) {
    platform::setControlId(*this, kControlId, QString());
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(kImageWidth, kImageHeight));
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (!filling_ && selChanged_) selChanged_();
    });
}

void ColorBoxTabs::fillTabs(const std::vector<int>& images) {
    // Removing and adding tabs moves Qt's current index too, so the flag has to be up before the
    // first removal and stay up until the first tab is selected.
    filling_ = true;
    while (count() > 0) removeTab(count() - 1);
    for (int image : images) addTab(QIcon(QPixmap::fromImage(tabImage(image))), QString());
    if (count() > 0) setCurrentIndex(0);
    filling_ = false;
}

void ColorBoxTabs::selectTab(int index) {
    if (index < 0 || index >= count()) return;
    filling_ = true;
    setCurrentIndex(index);
    filling_ = false;
}

QSize ColorBoxTabs::tabSizeHint(int) const {
    return QSize(kTabWidth, kTabHeight);
}

QSize ColorBoxTabs::minimumTabSizeHint(int) const {
    return QSize(kTabWidth, kTabHeight);
}

QImage ColorBoxTabs::tabImage(int index) {
    QImage image(21, 13, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Pictures from 5 up are the grey versions: 5 pairs with 0 and 6 with 3, while 4 and 7 both
    // reach the default case and differ only in the checker's colour.
    const bool tone = index >= 5;
    switch (index) {
        case 0:
        case 5:  // a grid of samples
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 2; ++j)
                    p.fillRect(1 + 5 * i, 1 + 6 * j, 4, 5,
                               tone ? QColor::fromHsv(0, 0, 40 + 50 * i + 20 * j)
                                    : QColor::fromHsv(90 * i + 45 * j, 200, 230));
            break;
        case 1:  // a plane of colours
            // The factors keep the values in range: x = 20 gives hue 340, below the limit of 359,
            // and y = 12 gives brightness 75.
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
