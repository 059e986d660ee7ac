#include "platform/host/message_boxes.h"

#include <QMessageBox>

namespace JQ {

bool QtMessageBoxes::show(const QString& title, const QString& text, Buttons buttons) {
    if (buttons == Buttons::ok) {
        QMessageBox::information(mainWindow_, title, text, QMessageBox::Ok);
        return true;
    }
    // Return answers No: a question asks before something is done that may not be undone.
    return QMessageBox::question(mainWindow_, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace JQ
