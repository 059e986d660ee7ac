#pragma once
// Answers the program's dialogs as they come up: each dialog window shown is handed to `answer`
// once its modal loop runs, with the dialog while it still lives.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace appuitest {

class DialogShowWatch : public QObject {
  public:
    DialogShowWatch() { qApp->installEventFilter(this); }
    ~DialogShowWatch() override { qApp->removeEventFilter(this); }

  protected:
    virtual void answer(const QPointer<QDialog>& dialog) = 0;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(object); dialog && dialog->isWindow())
                QMetaObject::invokeMethod(
                    this, [this, alive = QPointer<QDialog>(dialog)] { answer(alive); },
                    Qt::QueuedConnection);
        return QObject::eventFilter(object, event);
    }
};

}  // namespace appuitest
