#include "ui/frame/frame_status_bar.h"

#include <QPainter>

#include "platform/controls/control_id.h"

namespace {

// The initial texts of the readout panes (string resources 380 to 383).
const char* const statusInitialTexts[4] = {
    "色 R:00000,G:00000,B:00000",
    "色 R:000.000,G:000.000,B:000.000",
    "色 R:000,G:000,B:000",
    "移動量 X:0000,Y:0000",
};

}  // namespace

void StatusPane::setProgress(int32_t total, int32_t done) {
    if (total < 0) return;
    total_ = total;
    done_ = done;
    repaint();
}

ProgressBarParts StatusPane::progressParts() const {
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    return progressBarParts(total_, done_, inner.width());
}

void StatusPane::paintEvent(QPaintEvent* event) {
    if (total_ <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The bar fills the pane inside its sunken border, which stays, as it does around the text.
    drawFrame(&painter);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const ProgressBarParts parts = progressParts();
    painter.fillRect(
        QRect(inner.left(), inner.top(), static_cast<int>(parts.blackWidth), inner.height()),
        Qt::black);
    if (parts.restWidth > 0)
        painter.fillRect(QRect(inner.left() + static_cast<int>(parts.restLeft), inner.top(),
                               static_cast<int>(parts.restWidth), inner.height()),
                         palette().color(QPalette::Button));
}

FrameStatusBar::FrameStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar"));
    QFont fixed(QStringLiteral("IPAGothic"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(12);
    setFont(fixed);
    for (int i = 0; i < 4; ++i) {
        panes_[i] = new StatusPane(this);
        panes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setPaneText(texts_[i], statusInitialTexts[i]);
        addPermanentWidget(panes_[i]);
    }
    // Every pane takes the width of the last one's text.
    defaultWidth_ = kPaneByteWidth * setPaneText(texts_[3], statusInitialTexts[3]);
    for (int i = 1; i <= 4; ++i) showPane(i, defaultWidth_);
}

void FrameStatusBar::showPane(int index, int32_t width) {
    StatusPane& target = pane(index);
    const QString text = QString::fromStdString(paneTextUtf8(texts_[index - 1]));
    target.setText(text);
    // Named again with each text, so its accessible name reads what it shows.
    platform::setControlId(target, static_cast<int>(kReadoutPaneFirst) + index - 1, text);
    // The width counts 6 pixels a byte, the advance of the original fixed font; a substituted
    // font may be wider, and a pane never cuts its text off.
    const QMargins margins = target.contentsMargins();
    const int fits = target.fontMetrics().horizontalAdvance(text) + margins.left() +
                     margins.right() + 2 * target.frameWidth() + 4;
    target.setFixedWidth(std::max({width, text.isEmpty() ? 0 : fits, 0}));
}

void FrameStatusBar::stretchPaneZero(bool stretched) {
    stretched_ = stretched;
    for (StatusPane* each : panes_) each->setVisible(!stretched);
}
