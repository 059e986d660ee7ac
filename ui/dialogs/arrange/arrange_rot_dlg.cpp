/*
 * Edits an angle and one of two directions held in params. A click stores the direction at once,
 * while the angle is stored only when OnOK accepts it.
 */
#include "ui/dialogs/arrange/arrange_rot_dlg.h"

#include <QRadioButton>

#include "ui/dialogs/ddx/data_exchange.h"
#include "ui/dialogs/form/dialog_form.h"

CArrangeRotDlg::CArrangeRotDlg(QWidget* parent) : ParamsDialog(kArrangeRotDialogId, parent) {
    setWindowTitle(QStringLiteral("角度指定回転"));
    DialogForm form(*this);
    form.edit(kAngle, "角度(&R)：", "度");
    turn_[0] = form.radio(kClockwise, "時計回り");
    turn_[1] = form.radio(kCounterClockwise, "反時計回り");
    for (int i = 0; i < 2; ++i)
        connect(turn_[i], &QRadioButton::clicked, this, [this, i] { params.direction = i; });
}

bool CArrangeRotDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    updateData(*this, false, [this](CDataExchange& dx) { DDX_Text(dx, kAngle, params.angle); });
    // Any other direction value checks neither button here; it also guards the index into turn_.
    if (params.direction == 0 || params.direction == 1) turn_[params.direction]->setChecked(true);
    return true;
}

void CArrangeRotDlg::OnOK() {
    // Read into a copy, so a rejected entry leaves params.angle as it was and returns before the
    // base OnOK.
    float angle = params.angle;
    const bool taken = updateData(*this, true, [&](CDataExchange& dx) {
        DDX_Text(dx, kAngle, angle);
        DDV_MinMaxFloat(dx, angle, -CArrangeRotDlgParams::kMaxDegrees,
                        CArrangeRotDlgParams::kMaxDegrees);
    });
    if (!taken) return;
    params.angle = angle;
    CZudDialog::OnOK();
}
