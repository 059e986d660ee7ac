#pragma once
// The controls of the library's file dialogs a user can tab to (the name field and the
// panels' controls) and a key pressed at one of them, as a user presses it: for the keys tests
// of the library and of the program.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/dialogs/w32_window.h"

// One control: in a panel slot (0..3), or the name field (slot -1).
struct FileDialogKeyTarget {
    int type;  // the type list's index the dialog shows
    int slot;
    int id;
    std::string what;     // type, class and id, for the messages
    bool button = false;  // a push button: Return presses it
};

// What a key did.
struct FileDialogKeyPress {
    bool reached = false;  // the control held the focus when the key came
    bool closedOnKey = false;
    bool okPressed = false;
    bool buttonPressed = false;  // the target, when it is a push button
};

// The targets of the panels the dialog shows now, the name field first when asked.
inline std::vector<FileDialogKeyTarget> fileDialogKeyTargets(JQFileDialog& d, int type,
                                                             bool withNameField) {
    const auto* types = qobject_cast<QComboBox*>(d.panelControl(-1, IDC_FILE_TYPE));
    const std::string typeName = types ? types->itemText(type).toStdString() : "?";
    std::vector<FileDialogKeyTarget> out;
    if (withNameField) out.push_back({type, -1, IDC_FILE_NAME, typeName + ": name field"});
    for (int slot = 0; slot < 4; ++slot) {
        QWidget* panel = widgetOf(d.panelWindow(slot));
        if (!panel) continue;
        for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const int id = controlId(c);
            if (id <= 0 || !c->isVisibleTo(panel) || !c->isEnabled() ||
                !(c->focusPolicy() & Qt::TabFocus))
                continue;
            out.push_back({type, slot, id,
                           typeName + ": " + c->metaObject()->className() + " " +
                               std::to_string(id) + " in slot " + std::to_string(slot),
                           qobject_cast<QPushButton*>(c) != nullptr});
        }
    }
    return out;
}

// Focuses the target and presses the key at the control holding the focus; a dialog the key
// left open is cancelled.
inline FileDialogKeyPress pressFileDialogKey(JQFileDialog& d, const FileDialogKeyTarget& target,
                                             int key) {
    FileDialogKeyPress press;
    QWidget* control = d.panelControl(target.slot, target.id);
    QObject guard;
    if (auto* ok = qobject_cast<QPushButton*>(d.panelControl(-1, IDC_FILE_OK)))
        QObject::connect(ok, &QPushButton::clicked, &guard, [&press] { press.okPressed = true; });
    if (auto* button = qobject_cast<QPushButton*>(control))
        QObject::connect(button, &QPushButton::clicked, &guard,
                         [&press] { press.buttonPressed = true; });
    if (control) {
        control->setFocus(Qt::TabFocusReason);
        JQFileDialog::settle();
        QWidget* focus = QApplication::focusWidget();
        press.reached = focus && (focus == control || control->isAncestorOf(focus));
        QTest::keyClick(focus ? focus : control, Qt::Key(key));
        JQFileDialog::settle();
    }
    QWidget* host = widgetOf(d.dialogWindow());
    auto* fd = host ? host->findChild<QFileDialog*>() : nullptr;
    press.closedOnKey = !fd || !fd->isVisible();
    if (!press.closedOnKey) d.clickCancel();
    return press;
}
