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
        if (type != QEvent::Show && type != QEvent::Hide) return false;
        // Qt's dialogs and message boxes, and the image library's dialog windows.
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (!dialog || !dialog->isWindow() || dialog->windowType() != Qt::Dialog) return false;
        if (type == QEvent::Show) {
            // Shown, the dialog is not active yet: the window that is, opened it.
            QWidget* opener = QApplication::activeWindow();
            if (!opener || opener == dialog)
                opener = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            openers_[dialog] = opener;
            return false;
        }
        const auto it = openers_.find(dialog);
        if (it == openers_.end()) return false;
        QPointer<QWidget> opener = it->second;
        openers_.erase(it);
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
    std::map<QObject*, QPointer<QWidget>> openers_;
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
