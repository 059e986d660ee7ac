/*
 * Implements the clickable colour swatch: the setters replace the colour source, painting renders
 * it into an image of the widget's size, and releasing the left button notifies the parent. The
 * source is owned here and may be null.
 */
#include "ui/panel/colour/frames/color_frame.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "tools/params/data_color_para_base.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/colour/frames/record_sources.h"
#include "ui/panel/colour/kinds/color_simple.h"

CcColorFrame::CcColorFrame(QWidget* parent, int controlId)
    : QWidget(parent), controlId_(controlId) {
    platform::setControlId(*this, controlId);
}

CcColorFrame::~CcColorFrame() = default;

void CcColorFrame::setColor(JQ::ColorSpec colour) {
    source_ = std::make_unique<CColorSimple>(swatchColor(colour, false));
    repaint();
}

void CcColorFrame::setFromRecord(const JQ::DataColorParaBase* record, bool cmykDisplay) {
    source_.reset();
    // Without a record the source is gone but no repaint is asked for, so the old picture stays
    // until the next paint event, which then shows black.
    if (!record) return;
    source_ = sourceFromColorRecord(*record, cmykDisplay);
    update();
}

void CcColorFrame::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    if (source_) source_->paint(image, image.rect());
    QPainter(this).drawImage(QPoint(0, 0), image);
}

void CcColorFrame::mousePressEvent(QMouseEvent* event) {
    event->accept();  // right presses are consumed without effect
}

void CcColorFrame::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    platform::NotifyHeader header;
    header.window = this;
    header.controlId = static_cast<uint32_t>(controlId_);
    platform::sendNotifyToParent(this, header);
    // The focus goes back to the main window only after the notification has been sent.
    restoreMainFocus();
}
