/*
 * Lets the user pick a function key and Shift state for a recorder, working on its own copies
 * until OK. The list depends on the Shift state, so fill rebuilds it at the start and after each
 * toggle. assign converts between the recorder's key code and the dialog's index, and writes to
 * the recorder only when the dialog is accepted.
 */
#include "ui/books/macro/ele_macro_key_dlg.h"

#include <QCheckBox>
#include <QPushButton>

#include "platform/controls/control_id.h"
#include "ui/controls/combos/key_list_combo_box.h"

CEleMacroKeyDlg::CEleMacroKeyDlg(QWidget* parent, int32_t keyIndex, bool shift,
                                 const MacroUsedKeys& used)
    : QDialog(parent), keyIndex_(keyIndex), shift_(keyIndex != 0 && shift), used_(used) {
    setWindowTitle(QString::fromUtf8("ｷｰ定義"));
    platform::setControlId(*this, kTemplateId, windowTitle());
    setFixedSize(180, 80);
    keyList_ = new CKeyListComboBox(this);
    keyList_->setGeometry(8, 8, 90, 22);
    platform::setControlId(*keyList_, kKeyListId, QString::fromUtf8("ｷｰ"));
    shiftBox_ = new QCheckBox(QString::fromUtf8("ｼﾌﾄ"), this);
    shiftBox_->setGeometry(108, 10, 64, 18);
    platform::setControlId(*shiftBox_, kShiftId);
    // Set before toggled is connected; otherwise opening a Shift key would reset the index to
    // none.
    shiftBox_->setChecked(shift_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(8, 46, 76, 24);
    ok->setDefault(true);
    platform::setControlId(*ok, 1);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(94, 46, 76, 24);
    platform::setControlId(*cancel, 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    fill();
    connect(keyList_, &QComboBox::activated, this,
            [this](int entry) { keyIndex_ = keyList_->itemData(entry).toInt(); });
    connect(shiftBox_, &QCheckBox::toggled, this, [this](bool on) {
        shift_ = on;
        // The old choice may be taken under the other Shift state, so the selection starts again
        // at none.
        keyIndex_ = 0;
        fill();
    });
}

// Keeps keyIndex_ and the selected entry equal. Entry 0 must be the one for no key, since the
// fallback selects it.
void CEleMacroKeyDlg::fill() {
    keyList_->clear();
    for (const auto& [text, index] : MacroBookList::keyEntries(used_, shift_)) {
        keyList_->addItem(QString::fromStdString(text), index);
        if (index == keyIndex_) keyList_->setCurrentIndex(keyList_->count() - 1);
    }
    // A key another recorder took since (or one from a file) shows as none.
    if (keyList_->itemData(keyList_->currentIndex()).toInt() != keyIndex_) {
        keyIndex_ = 0;
        keyList_->setCurrentIndex(0);
    }
}

bool CEleMacroKeyDlg::assign(QWidget* parent, CMacro& recorder, const MacroUsedKeys& used) {
    // Codes are 112 plus the index: F3 is 114, index 2. A code outside the range opens as none,
    // and the constructor then clears Shift too.
    const bool known = recorder.key >= kMacroFirstKey && recorder.key <= kMacroLastKey;
    CEleMacroKeyDlg dialog(parent, known ? recorder.key - 112 : 0, recorder.shift != 0, used);
    if (dialog.exec() != QDialog::Accepted) return false;
    recorder.key = dialog.keyIndex() == 0 ? 0 : 112 + dialog.keyIndex();
    recorder.shift = dialog.shift() ? 1 : 0;
    return true;
}
