/*
 * Builds a dialog with two step fields and two check boxes over params. The constructor creates
 * the controls, OnInitDialog fills them from params, and OnOK writes them back once both steps
 * have passed the exchange; a refused entry ends OnOK early, with the dialog still open.
 */
#include "ui/dialogs/view/show_glid_dlg.h"

#include <QCheckBox>

#include "ui/dialogs/ddx/data_exchange.h"
#include "ui/dialogs/form/dialog_form.h"

CShowGlidDlg::CShowGlidDlg(QWidget* parent) : ParamsDialog(kShowGlidDialogId, parent) {
    setWindowTitle(QStringLiteral("ｸﾞﾘｯﾄﾞ"));
    DialogForm form(*this);
    form.edit(kStepX, "横(&W)：", "Pixels");
    form.edit(kStepY, "縦(&H)：", "Pixels");
    shown_ = form.check(kShown, "ｸﾞﾘｯﾄﾞ表示");
    snap_ = form.check(kSnap, "ｽﾅｯﾌﾟｵﾝ");
}

bool CShowGlidDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    updateData(*this, false, [this](CDataExchange& dx) {
        DDX_Text(dx, kStepX, params.stepX);
        DDX_Text(dx, kStepY, params.stepY);
    });
    shown_->setChecked(params.shown != 0);
    snap_->setChecked(params.snap != 0);
    return true;
}

void CShowGlidDlg::OnOK() {
    // The exchange fills locals, so with a width of 20 and a height of 1, below the minimum,
    // params keeps both its old steps.
    int32_t x = params.stepX, y = params.stepY;
    const bool taken = updateData(*this, true, [&](CDataExchange& dx) {
        DDX_Text(dx, kStepX, x);
        DDV_MinMaxInt(dx, x, CShowGlidDlgParams::kMinStep, CShowGlidDlgParams::kMaxStep);
        DDX_Text(dx, kStepY, y);
        DDV_MinMaxInt(dx, y, CShowGlidDlgParams::kMinStep, CShowGlidDlgParams::kMaxStep);
    });
    if (!taken) return;
    params.stepX = x;
    params.stepY = y;
    params.shown = shown_->isChecked() ? 1 : 0;
    params.snap = snap_->isChecked() ? 1 : 0;
    CZudDialog::OnOK();
}
