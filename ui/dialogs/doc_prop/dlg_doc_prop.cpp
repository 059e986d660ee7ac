/*
 * Lays out a tab control above OK and Cancel at fixed pixel positions and carries texts between
 * three page objects and their controls. A caller sets the title and the pages' fields first, then
 * calls DoModal; the first showing copies the fields into the controls and hands the pages to the
 * tab control. OK checks the summary texts, then copies the controls back into the fields for the
 * caller to read.
 */
#include "ui/dialogs/doc_prop/dlg_doc_prop.h"

#include <QPushButton>

#include "platform/controls/control_id.h"
#include "ui/controls/dlg_tab_ctrl.h"
#include "ui/controls/text/cp932_field.h"

namespace {

// The template's 179 x 243 dialog units at 7,7, in pixels.
constexpr int kDocPropTabX = 10, kDocPropTabY = 11, kDocPropTabW = 300, kDocPropTabH = 400;

}  // namespace

// The pages are members and also Qt children of the dialog. Members are destroyed before the
// QDialog base deletes its children, and a destroyed page leaves its parent's list, so none is
// deleted twice.
Dlg_Doc_Prop::Dlg_Doc_Prop(QWidget* parent)
    : QDialog(parent), fileInfo(this), summInfo(this), statistics(this) {
    tabs_ = new FDlgTabCtrl(this);
    platform::setControlId(*tabs_, kTabCtrlId, QString());
    tabs_->setGeometry(kDocPropTabX, kDocPropTabY, kDocPropTabW, kDocPropTabH);
    const int buttonsY = kDocPropTabY + kDocPropTabH + 8;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    platform::setControlId(*ok, kIdOk);
    ok->setDefault(true);
    ok->setGeometry(kDocPropTabX + kDocPropTabW - 170, buttonsY, 80, 26);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, kIdCancel);
    cancel->setGeometry(kDocPropTabX + kDocPropTabW - 80, buttonsY, 80, 26);
    connect(ok, &QPushButton::clicked, this, &Dlg_Doc_Prop::accept);
    connect(cancel, &QPushButton::clicked, this, &Dlg_Doc_Prop::reject);
    setFixedSize(kDocPropTabX * 2 + kDocPropTabW, buttonsY + 26 + 10);
    for (QWidget* page : std::initializer_list<QWidget*>{&fileInfo, &summInfo, &statistics})
        page->hide();
}

void Dlg_Doc_Prop::onInitDialog() {
    // A show event comes again after a hide; a second pass would overwrite typed text and add the
    // pages again.
    if (initialised_) return;
    initialised_ = true;
    setWindowTitle(title);
    fileInfo.updateData(false);
    summInfo.updateData(false);
    statistics.updateData(false);
    tabs_->addPage(QStringLiteral("一般"), Dlg_PropPage_FileInfo::kTemplateId, &fileInfo);
    tabs_->addPage(QStringLiteral("要約"), Dlg_PropPage_SummInfo::kTemplateId, &summInfo);
    tabs_->addPage(QStringLiteral("詳細情報"), Dlg_PropPage_Statistics::kTemplateId, &statistics);
    tabs_->selectPage(1);
}

void Dlg_Doc_Prop::showEvent(QShowEvent* event) {
    onInitDialog();
    QDialog::showEvent(event);
}

int Dlg_Doc_Prop::DoModal() {
    return exec() == QDialog::Accepted ? kIdOk : kIdCancel;
}

void Dlg_Doc_Prop::accept() {
    // A changed text that cannot be kept as CP932 is told about here, with the dialog still open.
    if (QWidget* field = cp932UntakeableField(summInfo)) {
        // Index 1 is the summary, from the order of the addPage calls. Nothing has been stored
        // yet, so the fields keep their values.
        tabs_->selectPage(1);
        tellCp932Untakeable(*field);
        return;
    }
    fileInfo.updateData(true);
    summInfo.updateData(true);
    statistics.updateData(true);
    QDialog::accept();
}
