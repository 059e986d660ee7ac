/*
 * Draws a button from one half of a double-width picture and keeps its own checked state. A left
 * release over the button flips the state, then the base class reports the click, then the focus
 * goes back to the main window.
 */
#include "ui/controls/bars/bitmap_check_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/bars/button_bitmaps.h"
#include "ui/frame/restore_main_focus.h"

CcBitmapCheckBox::CcBitmapCheckBox(QWidget* parent) : QAbstractButton(parent) {}

// Hides the base class's non-virtual setChecked, so a call through a QAbstractButton pointer does
// not reach checked_.
void CcBitmapCheckBox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    update();
}

void CcBitmapCheckBox::setBitmapId(int32_t id) {
    bitmapId_ = id;
    update();
}

void CcBitmapCheckBox::paintEvent(QPaintEvent*) {
    // Loaded for every paint, so a change of the system colours shows at once.
    const QImage picture = loadMappedButtonBitmap(bitmapId_);
    if (picture.isNull()) return;
    // For a button 24 pixels wide, the normal picture starts at 0 and the pressed one at 24.
    const int sourceX = (isDown() || checked_) ? width() : 0;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture, QRect(sourceX, 0, width(), height()));
}

void CcBitmapCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (toggles_ && rect().contains(event->position().toPoint())) {
            checked_ = !checked_;
            update();
        }
        QAbstractButton::mouseReleaseEvent(event);
        // Comes after the base call, so directly connected click handlers have already run.
        restoreMainFocus();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) restoreMainFocus();
}
