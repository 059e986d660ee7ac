#include "platform/host/dialog_focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <map>

namespace {

class DialogFocusReturn : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate &&
            type != QEvent::WindowDeactivate)
            return false;
        // Qt's dialogs and message boxes, and the image library's dialog windows.
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (!dialog || !dialog->isWindow() || dialog->windowType() != Qt::Dialog) return false;
        if (type == QEvent::Show) {
            // Shown, the dialog is not active yet: the window that is, opened it. When none is,
            // the user works in another program, which keeps the keyboard unless the dialog
            // takes it.
            QWidget* active = QApplication::activeWindow();
            QWidget* opener = active;
            if (!opener || opener == dialog)
                opener = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            openers_[dialog] = {opener, active != nullptr};
            return false;
        }
        const auto it = openers_.find(dialog);
        if (it == openers_.end()) return false;
        if (type == QEvent::WindowActivate) {
            it->second.held = true;
            return false;
        }
        if (type == QEvent::WindowDeactivate) {
            // A dialog being hidden gives up its activation itself: that is no choice of the
            // user's. Otherwise the keyboard went elsewhere, to another program perhaps.
            if (!dialog->isHidden()) it->second.held = false;
            return false;
        }
        const Opened opened = it->second;
        openers_.erase(it);
        // Only a keyboard the program held is given back: a dialog that closes while the user
        // works in another program leaves the focus there.
        if (!opened.held) return false;
        QPointer<QWidget> opener = opened.opener;
        // Once Qt has handled the hiding (and a window manager had its say), a window that is
        // still not active gets the input focus from here.
        QMetaObject::invokeMethod(
            this,
            [opener] {
                if (!opener || !opener->isVisible() || !opener->isEnabled()) return;
                // The next dialog, opened meanwhile, keeps what it asked for.
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != opener.data()) return;
                QWidget* active = QApplication::activeWindow();
                if (active && active != opener.data()) return;
                opener->activateWindow();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    struct Opened {
        QPointer<QWidget> opener;
        // Whether the program holds the keyboard while the dialog is up: it had it when the
        // dialog opened or the dialog was activated since, and the user did not leave it after.
        bool held = false;
    };
    std::map<QObject*, Opened> openers_;
};

}  // namespace

namespace {

// The watch of the running application; it goes with the application.
QPointer<DialogFocusReturn>& installedDialogFocusReturn() {
    static QPointer<DialogFocusReturn> installed;
    return installed;
}

}  // namespace

void installDialogFocusReturn() {
    QPointer<DialogFocusReturn>& installed = installedDialogFocusReturn();
    auto* app = QCoreApplication::instance();
    if (installed || !app) return;
    installed = new DialogFocusReturn;
    installed->setParent(app);  // goes with the application
    app->installEventFilter(installed);
}

bool dialogFocusReturnInstalled() {
    return !installedDialogFocusReturn().isNull();
}
