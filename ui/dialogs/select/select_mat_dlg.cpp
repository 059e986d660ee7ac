/*
 * Runs the matting dialog over its parameter block. Mode and target colour go into the parameters
 * as the user picks them, while the width stays in its edit until OK reads and checks it. One
 * method stores the mode and greys the fringe controls, both at opening and at each click.
 */
#include "ui/dialogs/select/select_mat_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/controls/control_id.h"
#include "ui/dialogs/ddx/data_exchange.h"
#include "ui/dialogs/form/dialog_form.h"

namespace {
// The row number is the stored target, so the order is part of the data.
const char* const kSelectMatTargets[] = {"白", "黒", "描画色", "背景色"};
}

CSelectMatDlg::CSelectMatDlg(QWidget* parent)
    : ParamsDialog(SelectMatDlgParams::kTemplateId, parent) {
    setWindowTitle(QStringLiteral("ﾏｯﾃｨﾝｸﾞ"));
    DialogForm form(*this);
    modes_[0] = form.radio(kWhite, "白ﾏｯﾄ");
    modes_[1] = form.radio(kBlack, "黒ﾏｯﾄ");
    modes_[2] = form.radio(kFringe, "ﾌﾘﾝｼﾞ削除");
    width_ = form.edit(kWidth, "幅(&W)：", "Pixel");
    width_->setMaxLength(2);
    target_ = form.list(kTarget, "対象色：", kSelectMatTargets);
    // The form hands back only the list, so its label is found as the one whose buddy is that
    // list.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == target_) targetLabel_ = l;
    if (targetLabel_) platform::setControlId(*targetLabel_, kTargetLabel);
    for (int i = 0; i < 3; ++i)
        connect(modes_[i], &QRadioButton::clicked, this, [this, i] { setMode(i); });
    connect(target_, &QComboBox::currentIndexChanged, this, [this](int row) {
        // Row -1 means no selection and keeps the last target.
        if (row >= 0) params.target = row;
    });
}

void CSelectMatDlg::setMode(int mode) {
    params.mode = mode;
    const bool fringe = mode == 2;
    width_->setEnabled(fringe);
    target_->setEnabled(fringe);
    if (targetLabel_) targetLabel_->setEnabled(fringe);
}

bool CSelectMatDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    updateData(*this, false, [this](CDataExchange& dx) { DDX_Text(dx, kWidth, params.width); });
    const int target = params.target;
    target_->setCurrentIndex(target >= 0 && target < 4 ? target : 0);
    if (params.mode >= 0 && params.mode < 3) modes_[params.mode]->setChecked(true);
    // Needed because setChecked does not emit clicked, so the enabling would otherwise not match
    // the mode.
    setMode(params.mode);
    return true;
}

void CSelectMatDlg::OnOK() {
    // Read into a local, so a refused width such as 65 leaves the parameter as it was.
    int32_t width = params.width;
    const bool taken = updateData(*this, true, [&](CDataExchange& dx) {
        DDX_Text(dx, kWidth, width);
        DDV_MinMaxInt(dx, width, 1, 64);
    });
    if (!taken) return;
    params.width = width;
    CZudDialog::OnOK();
}
