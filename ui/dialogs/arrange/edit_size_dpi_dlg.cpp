/*
 * Builds the resolution dialog and hands its size controls to a SizeLinkFields, which does the
 * arithmetic between values, percentages and resolution. OnInitDialog fills the fields from
 * params. After that, resolution and fixed file size are written to params as the user changes
 * them, while width, height, unit and aspect link are written only in OnOK.
 */
#include "ui/dialogs/arrange/edit_size_dpi_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

#include "ui/dialogs/arrange/edit_size_dlg.h"
#include "ui/dialogs/arrange/size_link_rules.h"
#include "ui/dialogs/form/dialog_form.h"

namespace {
const char* const kEditSizeDpiUnits[] = {"pixels", "mm"};
}

CEditSizeDpiDlg::CEditSizeDpiDlg(QWidget* parent) : ParamsDialog(kEditSizeDpiDialogId, parent) {
    setWindowTitle(QStringLiteral("画像解像度"));
    DialogForm form(*this);
    SizeLinkFields::Controls& c = controls_;
    estimateNow_ = form.text(kEstimateNow, "");
    c.current[0] = form.text(kOldWidth, "");
    c.current[1] = form.text(kOldHeight, "");
    oldResolution_ = form.text(kOldResolution, "");
    c.unit = form.list(kUnit, "単位(&U)：", kEditSizeDpiUnits);
    c.value[0] = form.edit(kWidth, "横(&W)：", nullptr, kWidthLabel);
    c.percent[0] = form.edit(kWidthPercent, "横の倍率：", "%");
    c.value[1] = form.edit(kHeight, "縦(&H)：", nullptr, kHeightLabel);
    c.percent[1] = form.edit(kHeightPercent, "縦の倍率：", "%");
    resolution_ = form.edit(kResolution, "解像度(&R)：", "Pixel/Inch");
    // Four digits cover the 2880 limit. 2881 to 9999 can still be typed and are held in
    // onResolution.
    resolution_->setMaxLength(4);
    estimateAfter_ = form.text(kEstimateAfter, "");
    c.keepAspect = form.check(kKeepAspect, "縦横比を固定");
    fixed_ = form.check(kFixedFileSize, "ﾌｧｲﾙｻｲｽﾞを固定");
    labels_[0] = findChild<QLabel*>(QString::number(kWidthLabel));
    labels_[1] = findChild<QLabel*>(QString::number(kHeightLabel));
    // The callback reads fields_, which is still null while the constructor runs. This works
    // because that constructor only connects signals and leaves changed to init and the handlers.
    fields_ = std::make_unique<SizeLinkFields>(c, 0.0001, [this] {
        estimateAfter_->setText(sizeEstimateText(fields_->newPixels(0), fields_->newPixels(1)));
    });
    // Not guarded: a resolution written by the dialog itself is taken like a typed one.
    connect(resolution_, &QLineEdit::textChanged, this, [this] { onResolution(); });
    // clicked comes from the user and not from setChecked, so OnInitDialog has to call
    // enableBySize itself.
    connect(fixed_, &QCheckBox::clicked, this, [this](bool on) {
        params.fixedFileSize = on ? 1 : 0;
        enableBySize();
    });
}

// With a fixed file size only the resolution stays editable. The labels come from findChild, which
// gives null when no label has that name, hence the null test.
void CEditSizeDpiDlg::enableBySize() {
    const bool free = params.fixedFileSize == 0;
    for (QWidget* w :
         {static_cast<QWidget*>(labels_[0]), static_cast<QWidget*>(labels_[1]),
          static_cast<QWidget*>(controls_.value[0]), static_cast<QWidget*>(controls_.value[1]),
          static_cast<QWidget*>(controls_.percent[0]), static_cast<QWidget*>(controls_.percent[1]),
          static_cast<QWidget*>(controls_.unit), static_cast<QWidget*>(controls_.keepAspect)})
        if (w) w->setEnabled(free);
}

void CEditSizeDpiDlg::onResolution() {
    // Empty text or letters read as 0 and become 1, and 5000 becomes 2880. The field keeps what
    // was typed, so the user can clear it and go on typing.
    params.resolution = std::clamp(std::atoi(resolution_->text().toLatin1().constData()), 1,
                                   kSizeLinkMaxResolution);
    fields_->setResolution(params.resolution, params.fixedFileSize != 0);
}

bool CEditSizeDpiDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    fields_->init(params.width, params.height, params.widthUnit, params.resolution,
                  params.keepAspect != 0);
    {
        // Unblocked, this write would run onResolution, which clamps params.resolution and
        // recomputes the fields init has just filled.
        const QSignalBlocker quiet(resolution_);
        resolution_->setText(QString::number(params.resolution));
    }
    oldResolution_->setText(QString::number(params.resolution));
    estimateNow_->setText(sizeEstimateText(params.width, params.height));
    fixed_->setChecked(params.fixedFileSize != 0);
    enableBySize();
    return true;
}

void CEditSizeDpiDlg::OnOK() {
    const auto size = fields_->confirmedPixels();
    params.width = size[0];
    params.height = size[1];
    // One unit list serves both axes, so both units are stored alike.
    params.widthUnit = params.heightUnit = fields_->unit();
    params.keepAspect = fields_->keepAspect() ? 1 : 0;
    CZudDialog::OnOK();
}
