#include "ui/dialogs/zud_about_dlg.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "platform/host/glyph_outline.h"
#include "ui/app/zud_splash_dlg.h"

namespace {
// The footer's top edge: the version line (from y 265) lies wholly inside it.
constexpr int kFooterTop = 252;
}  // namespace

CZudAboutDlg::CZudAboutDlg(QWidget* parent) : QDialog(parent), picture_(picture()) {
    setFixedSize(kWidth, kHeight);
}

QImage CZudAboutDlg::picture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient evening(0, 0, kWidth, kHeight);
    evening.setColorAt(0, QColor(40, 24, 72));
    evening.setColorAt(1, QColor(232, 148, 96));
    p.fillRect(image.rect(), evening);
    // Three overlapping discs of paint.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor discs[] = {QColor(220, 60, 70, 170), QColor(70, 180, 90, 170),
                            QColor(60, 110, 220, 170)};
    const QPoint centres[] = {{190, 150}, {250, 150}, {220, 200}};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(discs[i]);
        p.drawEllipse(centres[i], 60, 60);
    }
    // A white footer carries the maker's name and the version line, which is drawn black on
    // white: the text's ground is the picture's own, never a box over the evening sky.
    p.fillRect(QRect(0, kFooterTop, kWidth, kHeight - kFooterTop), Qt::white);
    p.setPen(Qt::white);
    QFont title(QString::fromUtf8(JQ::substituteFaceName("ＭＳ Ｐゴシック")));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 24, kWidth, 50), Qt::AlignHCenter, QStringLiteral("Lumicraft"));
    title.setPixelSize(14);
    title.setBold(false);
    p.setFont(title);
    p.setPen(QColor(72, 56, 96));
    p.drawText(QRect(0, 300, kWidth, 24), Qt::AlignHCenter, QStringLiteral("Corvane Lumicraft"));
    return image;
}

void CZudAboutDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    // About 13 pixels high whatever the screen's resolution.
    QFont font(QString::fromUtf8(JQ::substituteFaceName("ＭＳ Ｐゴシック")));
    font.setPointSizeF(CZudSplashDlg::versionFontTenths(logicalDpiY()) / 10.0);
    p.setFont(font);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.setPen(Qt::black);
    p.setClipRect(CZudSplashDlg::kVersionRect);
    p.drawText(CZudSplashDlg::kVersionRect, Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Version 1.0.0"));
}

void CZudAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) done(0);
}

void CZudAboutDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done(0);
        return;
    }
    QDialog::keyPressEvent(event);
}
