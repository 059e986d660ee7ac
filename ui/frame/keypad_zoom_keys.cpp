#include "ui/frame/keypad_zoom_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "platform/docview/mdi_frame_wnd.h"

namespace {

constexpr uint32_t kZoomInCommand = 33213;
constexpr uint32_t kZoomOutCommand = 33214;

// The zoom command of a key press, 0 for any other key.
uint32_t zoomCommandOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                           Qt::MetaModifier | Qt::KeypadModifier);
    if (mods != (Qt::ControlModifier | Qt::KeypadModifier)) return 0;
    if (key.key() == Qt::Key_Plus) return kZoomInCommand;
    if (key.key() == Qt::Key_Minus) return kZoomOutCommand;
    return 0;
}

class KeypadZoomKeys : public QObject {
  public:
    explicit KeypadZoomKeys(CMDIFrameWnd& frame) : QObject(&frame), frame_(&frame) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A shortcut that Qt did match never comes here as a key press.
        if (event->type() != QEvent::KeyPress) return false;
        const uint32_t id = zoomCommandOf(*static_cast<QKeyEvent*>(event));
        auto* widget = qobject_cast<QWidget*>(watched);
        if (id == 0 || !widget || !frame_ || widget->window() != frame_.data()) return false;
        // A greyed menu bar (a filter at work) takes its items' keys with it.
        if (const QWidget* bar = frame_->menuWidget(); bar && !bar->isEnabled()) return true;
        if (frame_->queryCommand(id).enabled()) frame_->routeCommand(id);
        return true;
    }

  private:
    QPointer<CMDIFrameWnd> frame_;
};

}  // namespace

void bindKeypadZoomKeys(CMDIFrameWnd& frame) {
    if (!qApp) return;
    // Parented to the frame: deleting it also takes it off the application's filters.
    qApp->installEventFilter(new KeypadZoomKeys(frame));
}
