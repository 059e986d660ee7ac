/*
 * Builds the controls for a new size and leaves their handling to SizeLinkFields. OnInitDialog
 * fills it from params, and OnOK copies the confirmed pixels, unit and aspect choice back before
 * the base class finishes.
 */
#include "ui/dialogs/arrange/arrange_zoon_dlg.h"

#include <QCheckBox>

#include "ui/dialogs/form/dialog_form.h"

namespace {
const char* const kArrangeZoonUnits[] = {"Pixels", "mm"};
}

CArrangeZoonDlg::CArrangeZoonDlg(QWidget* parent) : ParamsDialog(kArrangeZoonDialogId, parent) {
    setWindowTitle(QStringLiteral("倍率指定拡大・縮小"));
    DialogForm form(*this);
    // Index 0 is the width and 1 the height in each pair, matching the order confirmedPixels
    // returns.
    SizeLinkFields::Controls c;
    c.unit = form.list(kUnit, "単位(&U)：", kArrangeZoonUnits);
    c.current[0] = form.text(kOldWidth, "");
    c.current[1] = form.text(kOldHeight, "");
    c.value[0] = form.edit(kWidth, "横(&W)：");
    c.percent[0] = form.edit(kWidthPercent, "横の倍率：", "%");
    c.value[1] = form.edit(kHeight, "縦(&H)：");
    c.percent[1] = form.edit(kHeightPercent, "縦の倍率：", "%");
    c.keepAspect = form.check(kKeepAspect, "縦横比を固定");
    fields_ = std::make_unique<SizeLinkFields>(c, 0.0, nullptr);
}

bool CArrangeZoonDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    fields_->init(params.width, params.height, params.widthUnit, params.resolution,
                  params.keepAspect != 0);
    return true;
}

void CArrangeZoonDlg::OnOK() {
    const auto size = fields_->confirmedPixels();
    params.width = size[0];
    params.height = size[1];
    // One unit list serves both dimensions, so both units are stored alike and only widthUnit is
    // needed to fill the fields.
    params.widthUnit = params.heightUnit = fields_->unit();
    params.keepAspect = fields_->keepAspect() ? 1 : 0;
    CZudDialog::OnOK();
}
