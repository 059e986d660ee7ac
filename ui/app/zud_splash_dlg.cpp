/*
 * Shows a painted start-up picture that leaves on a timer tick or a key or button press.
 * showSplash makes the window and records it in splashShown, through which the static functions
 * reach it; create then stores the picture, places the window and starts the timer. The timer and
 * filterAppMessage both end in hide. The enabling flag starts false, so enable(true) has to come
 * before showSplash.
 */
#include "ui/app/zud_splash_dlg.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimerEvent>
#include <utility>

#include "platform/host/glyph_outline.h"

namespace {

bool splashEnabled = false;
CZudSplashDlg* splashShown = nullptr;

bool splashIsSwallowedPress(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:  // key down and system key down alike
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress: {
            Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
            // Other buttons, such as back and forward, reach their window and leave the splash up.
            return button == Qt::LeftButton || button == Qt::RightButton ||
                   button == Qt::MiddleButton;
        }
        default:
            return false;
    }
}

}  // namespace

void CZudSplashDlg::enable(bool on) {
    splashEnabled = on;
}

CZudSplashDlg* CZudSplashDlg::shown() {
    return splashShown;
}

void CZudSplashDlg::showSplash(QWidget* parent) {
    if (!splashEnabled || splashShown) return;
    auto* splash = new CZudSplashDlg(parent);  // deletes itself on close
    splashShown = splash;
    if (!splash->create()) {
        splash->close();
        return;
    }
    splash->repaint();
}

bool CZudSplashDlg::filterAppMessage(const QEvent& event) {
    if (!splashShown || !splashIsSwallowedPress(event)) return false;
    hide();
    return true;
}

void CZudSplashDlg::hide() {
    // A timer tick that still arrives after a press closed the splash ends here.
    if (!splashShown) return;
    // Gone for the program at once; the object itself is deleted from the event loop.
    std::exchange(splashShown, nullptr)->close();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) window->repaint();
}

CZudSplashDlg::CZudSplashDlg(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
}

CZudSplashDlg::~CZudSplashDlg() {
    // After hide the pointer is already null; this clears it when the window goes another way,
    // such as with its parent.
    if (splashShown == this) splashShown = nullptr;
}

bool CZudSplashDlg::create() {
    picture_ = picture();
    if (picture_.isNull()) return false;
    setFixedSize(picture_.size());
    // Centred on the owner, or on the screen without one.
    QRect area = parentWidget() ? parentWidget()->frameGeometry()
                 : screen()     ? screen()->geometry()
                                : QRect(QPoint(0, 0), picture_.size());
    // On a 1920 x 1080 area at the origin the centre is (959, 539), so the 520 x 300 picture
    // starts at (699, 389).
    move(area.center() - QPoint(picture_.width() / 2, picture_.height() / 2));
    show();
    startTimer(kSplashMilliseconds, Qt::PreciseTimer);
    return true;
}

int CZudSplashDlg::versionFontTenths(int pixelsPerInch) {
    // Keeps the text's pixel height about constant, so that it fits kVersionRect: 96 pixels per
    // inch give 100 (10 pt), 120 give 80 (8 pt). Zero or less falls back to 10 pt instead of
    // dividing.
    return pixelsPerInch > 0 ? 9600 / pixelsPerInch : 100;
}

QImage CZudSplashDlg::picture() {
    QImage image(520, 300, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(28, 46, 92));
    sky.setColorAt(1, QColor(164, 196, 232));
    // A new QImage holds undefined pixels; this fill sets every one.
    p.fillRect(image.rect(), sky);
    // A brush stroke of light across the picture.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath stroke;
    stroke.moveTo(40, 210);
    stroke.cubicTo(160, 80, 300, 260, 480, 110);
    p.setPen(QPen(QColor(255, 226, 140), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);
    p.setPen(Qt::white);
    QFont title(QString::fromUtf8(JQ::substituteFaceName("ＭＳ Ｐゴシック")));
    // Pixel sizes keep the titles in proportion to the fixed-size picture at any screen
    // resolution.
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 40, image.width(), 60), Qt::AlignHCenter, QStringLiteral("Lumicraft"));
    title.setPixelSize(14);
    title.setBold(false);
    p.setFont(title);
    p.drawText(QRect(0, 100, image.width(), 24), Qt::AlignHCenter,
               QStringLiteral("Corvane Lumicraft"));
    return image;
}

void CZudSplashDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    // Opaque mode fills white behind the black text, which keeps it readable over the picture.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.setPen(Qt::black);
    QFont font(QString::fromUtf8(JQ::substituteFaceName("ＭＳ Ｐゴシック")));
    font.setPointSizeF(versionFontTenths(logicalDpiX()) / 10.0);
    p.setFont(font);
    p.drawText(kVersionRect, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Version 1.0.0"));
}

void CZudSplashDlg::timerEvent(QTimerEvent*) {
    hide();
}
