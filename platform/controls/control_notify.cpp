/*
 * Hands a control's record to its direct parent widget only; a grandparent that is a
 * NotifyReceiver gets nothing.
 */
#include "platform/controls/control_notify.h"

#include <QWidget>

namespace platform {

void sendNotifyToParent(QWidget* sender, const NotifyHeader& hdr) {
    if (sender == nullptr) return;
    if (auto* receiver = dynamic_cast<NotifyReceiver*>(sender->parentWidget())) {
        receiver->onNotify(hdr.controlId, hdr);
    }
}

}  // namespace platform
