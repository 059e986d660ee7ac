/*
 * Edits an image's size together with the anchor cell that is to be its origin. SizeLinkFields
 * works the size controls and calls back to refresh the second size estimate; the first is set
 * once from the opening size. OnOK writes size, unit and anchor back to params.
 */
#include "ui/dialogs/arrange/edit_size_dlg.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/controls/control_id.h"
#include "ui/dialogs/arrange/size_link_rules.h"
#include "ui/dialogs/form/dialog_form.h"

namespace {
const char* const kEditSizeUnits[] = {"pixels", "mm"};
// Listed row by row; the position is the value kept in params.anchor, so reordering would change
// what a stored anchor means.
const char* const kEditSizeAnchors[] = {"左上", "上",   "右上", "左",  "中心",
                                        "右",   "左下", "下",   "右下"};
}  // namespace

QString sizeEstimateText(int32_t width, int32_t height) {
    return QStringLiteral("約%1Kﾊﾞｲﾄ").arg(sizeLinkKilobytes(width, height));
}

CEditSizeDlg::CEditSizeDlg(QWidget* parent) : ParamsDialog(kEditSizeDialogId, parent) {
    setWindowTitle(QStringLiteral("画像ｻｲｽﾞ"));
    DialogForm form(*this);
    SizeLinkFields::Controls c;
    estimateNow_ = form.text(kEstimateNow, "");
    c.current[0] = form.text(kOldWidth, "");
    c.current[1] = form.text(kOldHeight, "");
    c.unit = form.list(kUnit, "単位(&U)：", kEditSizeUnits);
    c.value[0] = form.edit(kWidth, "横(&W)：");
    c.percent[0] = form.edit(kWidthPercent, "横の倍率：", "%");
    c.value[1] = form.edit(kHeight, "縦(&H)：");
    c.percent[1] = form.edit(kHeightPercent, "縦の倍率：", "%");
    estimateAfter_ = form.text(kEstimateAfter, "");
    form.heading("原点");
    auto* cells = new QGridLayout;
    // Index 5 goes to row 1, column 2, is labelled "右" and gets the control id kFirstAnchor + 5.
    for (int i = 0; i < 9; ++i) {
        anchors_[i] = new QRadioButton(QString::fromUtf8(kEditSizeAnchors[i]), this);
        platform::setControlId(*anchors_[i], kFirstAnchor + i);
        cells->addWidget(anchors_[i], i / 3, i % 3);
    }
    form.grid().addLayout(cells, form.grid().rowCount(), 0, 1, 3);
    // The callback reads fields_, which is still null while the SizeLinkFields constructor runs,
    // so it may be called only after this assignment.
    fields_ = std::make_unique<SizeLinkFields>(c, 0.0001, [this] {
        estimateAfter_->setText(sizeEstimateText(fields_->newPixels(0), fields_->newPixels(1)));
    });
}

bool CEditSizeDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    // The aspect link starts off each time, as this dialog has no control for it.
    fields_->init(params.width, params.height, params.widthUnit, params.resolution, false);
    estimateNow_->setText(sizeEstimateText(params.width, params.height));
    // An anchor outside 0 to 8 leaves all nine buttons unchecked here.
    if (params.anchor >= 0 && params.anchor < 9) anchors_[params.anchor]->setChecked(true);
    return true;
}

void CEditSizeDlg::OnOK() {
    const auto size = fields_->confirmedPixels();
    params.width = size[0];
    params.height = size[1];
    params.widthUnit = params.heightUnit = fields_->unit();
    // With no button checked, params.anchor keeps its earlier value.
    for (int i = 0; i < 9; ++i)
        if (anchors_[i]->isChecked()) {
            params.anchor = i;
            break;
        }
    CZudDialog::OnOK();
}
