#include "platform/host/message_boxes.h"

#include <QMessageBox>

namespace JQ {

QWidget* QtMessageBoxes::owner() const {
    if (mainWindow_) return mainWindow_;
    return source_ ? source_() : nullptr;
}

bool QtMessageBoxes::show(const QString& title, const QString& text, Buttons buttons) {
    QWidget* parent = owner();
    if (buttons == Buttons::ok) {
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
        return true;
    }
    // Return answers No: a question asks before something is done that may not be undone.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace JQ
