/*
 * Puts a QApplication around a callback when the program has none, and works dialog widgets from
 * code in place of a user. The setter and the clicker find a control's kind by qobject_cast, and
 * their answer tells whether it fitted.
 */
#include "imgcore/dialogs/dialog_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "imgcore/dialogs/w32_window.h"

int withDialogHost(const std::function<int()>& body) {
    if (QCoreApplication::instance()) return body();
    // QApplication keeps references to argc and argv, so both must outlive it.
    static int argc = 1;
    static char name[] = "imgcore";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    return body();
}

bool setControlValue(QWidget* control, const std::string& value) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = std::atoi(value.c_str());
        if (index < 0 || index >= combo->count()) return false;
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, so a handler waiting for a user's choice needs
        // this.
        emit combo->activated(index);
        return true;
    }
    // Tested before the checkable buttons, which include radios: here even "0" clicks.
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        radio->click();
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable()) {
        if (button->isChecked() != (value != "0")) button->click();
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(QString::fromStdString(value));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        return true;
    }
    return false;
}

bool clickControl(QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button) return false;
    button->click();
    return true;
}

bool grabWindow(HWND window, const std::string& path) {
    QWidget* w = widgetOf(window);
    return w && w->grab().save(QString::fromStdString(path), "PNG");
}
