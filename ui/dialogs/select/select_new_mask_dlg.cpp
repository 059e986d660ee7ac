/*
 * Offers two radio buttons for a stored choice of 0 (replace) or 1 (add): the choice is shown at
 * opening and read back on OK.
 */
#include "ui/dialogs/select/select_new_mask_dlg.h"

#include <QRadioButton>

#include "ui/dialogs/form/dialog_form.h"

CSelectNewMask::CSelectNewMask(QWidget* parent)
    : ParamsDialog(SelectNewMaskParams::kTemplateId, parent) {
    setWindowTitle(QStringLiteral("選択範囲を表示ﾏｽｸにする"));
    DialogForm form(*this);
    choices_[0] = form.radio(kReplace, "既存の標示ﾏｽｸと置き換える");
    choices_[1] = form.radio(kAdd, "既存の標示ﾏｽｸに加える");
}

bool CSelectNewMask::OnInitDialog() {
    CZudDialog::OnInitDialog();
    // A stored value other than 1 shows as replace.
    choices_[params.choice == 1 ? 1 : 0]->setChecked(true);
    return true;
}

void CSelectNewMask::OnOK() {
    params.choice = choices_[1]->isChecked() ? 1 : 0;
    CZudDialog::OnOK();
}
