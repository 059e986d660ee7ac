/*
 * Answers a plug-in's requests for a colour choice, a screen pixel and the palette's colours. Each
 * method wraps its Qt work in a function and gives it to onUiThread, which runs it on the
 * application's thread and returns the answer to the caller. The caller blocks meanwhile, so the
 * application's thread must not itself be waiting for that caller.
 */
#include "platform/host/qt_plugin_host_ui.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QThread>

namespace JQ {

namespace {

using Pinsel::PluginRgb8;
using Pinsel::PluginUiColour;

// Runs the request on the user-interface thread and waits for its answer there.
template <typename R, typename Fn>
R onUiThread(Fn&& fn) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the thread it is made from would deadlock, so there the function
    // runs directly.
    if (!app || QThread::currentThread() == app->thread()) return fn();
    R result{};
    // Capturing by reference holds because this frame waits until the function has run.
    QMetaObject::invokeMethod(
        app, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
}

PluginRgb8 rgbOf(const QColor& c) {
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
            static_cast<uint8_t>(c.blue())};
}

QPalette::ColorRole roleOf(PluginUiColour role) {
    switch (role) {
        case PluginUiColour::face:
            return QPalette::Button;
        case PluginUiColour::shadow:
            return QPalette::Dark;
        case PluginUiColour::light:
            return QPalette::Midlight;
        case PluginUiColour::highlight:
            return QPalette::Light;
        case PluginUiColour::darkShadow:
            return QPalette::Shadow;
    }
    return QPalette::Button;
}

}  // namespace

bool QtPluginHostUi::chooseColour(PluginRgb8& colour) {
    struct Answer {
        bool chosen = false;
        PluginRgb8 colour;
    };
    const PluginRgb8 start = colour;
    // The copy turns null if the window is destroyed before the dialog opens, which then has no
    // parent.
    QPointer<QWidget> parent = parent_;
    const Answer answer = onUiThread<Answer>([start, parent] {
        const QColor picked =
            QColorDialog::getColor(QColor(start.red, start.green, start.blue), parent.data());
        // A cancelled dialog gives an invalid colour; the caller's colour then stays as it was.
        return picked.isValid() ? Answer{true, rgbOf(picked)} : Answer{};
    });
    if (answer.chosen) colour = answer.colour;
    return answer.chosen;
}

PluginRgb8 QtPluginHostUi::sampleScreen(int32_t x, int32_t y) {
    return onUiThread<PluginRgb8>([x, y] {
        const QPoint at(x, y);
        QScreen* screen = QGuiApplication::screenAt(at);
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (!screen) return PluginRgb8{};
        const QRect area = screen->geometry();
        // grabWindow counts from the screen's own corner: on a screen starting at x = 1920, 2000
        // becomes 80.
        const QImage pixel = screen->grabWindow(0, x - area.x(), y - area.y(), 1, 1).toImage();
        if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1) return PluginRgb8{};
        return rgbOf(pixel.pixelColor(0, 0));
    });
}

PluginRgb8 QtPluginHostUi::interfaceColour(PluginUiColour role) {
    // Naming the active group keeps the answer independent of the palette's current group.
    return onUiThread<PluginRgb8>(
        [role] { return rgbOf(QApplication::palette().color(QPalette::Active, roleOf(role))); });
}

}  // namespace JQ
