/*
 * Tracks the Esc key with an event filter on the application, which sets a flag on a press and
 * clears it on a release. Both free functions create the filter on first use; a press before that
 * goes unseen, so watchEscapeKey has to run before the answer matters.
 */
#include "ui/books/macro/escape_key_state.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

class EscapeKeyWatch final : public QObject {
  public:
    bool held = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                // A held key repeats, and on some platforms each repeat brings a release as well,
                // which would make the flag flicker.
                if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
                    held = event->type() == QEvent::KeyPress;
                break;
            }
            // Once another application is active, the release goes there, and the flag would stay
            // set.
            case QEvent::ApplicationDeactivate:
                held = false;
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

EscapeKeyWatch* escapeKeyWatch() {
    static EscapeKeyWatch* watch = [] {
        auto* made = new EscapeKeyWatch;
        // The static pointer is filled once, so qApp must exist by then; both callers test it
        // first.
        made->setParent(qApp);  // goes with the application
        qApp->installEventFilter(made);
        return made;
    }();
    return watch;
}

}  // namespace

void watchEscapeKey() {
    if (qApp) escapeKeyWatch();
}

bool recorderEscapeHeld() {
    return qApp && escapeKeyWatch()->held;
}
