#pragma once
// One dialog class open on a recording command over its own record, its class's last preview
// set back to the defaults first; and a list entry picked as a user picks it.

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"

namespace filterdialogtest {

template <class Dialog>
struct OpenedFilterDialog {
    std::vector<int32_t> record;
    RecordingCommand command;
    Dialog dialog;
    explicit OpenedFilterDialog(std::vector<int32_t> start)
        : record((resetLast(), std::move(start))),
          command(Dialog::kTemplate, record.size()),
          dialog(command, record) {
        dialog.show();
    }
    OpenedFilterDialog()
        : OpenedFilterDialog({Dialog::dialogTable().record.defaults.begin(),
                              Dialog::dialogTable().record.defaults.end()}) {}
    static void resetLast() {
        std::ranges::copy(Dialog::dialogTable().record.defaults, Dialog::lastPreviewed().begin());
    }
    // The preview box switched on and its preview forgotten.
    void previewOn() {
        click(buttonOf(dialog, 3009));
        command.take();
    }
};

inline QComboBox& comboOf(QWidget& dialog, int id) {
    return *qobject_cast<QComboBox*>(dialogItem(dialog, id));
}

// One choice from the open list, as a click on its entry makes it.
inline void pickListEntry(QWidget& dialog, int id, int entry) {
    QComboBox& list = comboOf(dialog, id);
    list.setCurrentIndex(entry);
    emit list.activated(entry);
}

}  // namespace filterdialogtest
