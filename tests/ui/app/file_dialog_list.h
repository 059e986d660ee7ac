#pragma once
// The Qt file list inside the library's file dialog while it is shown, for the tests that type
// into it or read what it offers.

#include <QFileDialog>
#include <QWidget>

#include "imgcore/dialogs/file_dialog.h"

namespace appuitest {

inline QFileDialog* fileListOf(JQFileDialog& d) {
    auto* window = static_cast<QWidget*>(d.dialogWindow());
    return window ? window->findChild<QFileDialog*>() : nullptr;
}

}  // namespace appuitest
