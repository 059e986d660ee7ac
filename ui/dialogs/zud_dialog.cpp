/*
 * Carries a dialog from its first showing to its close. The first setVisible(true) creates the
 * window and runs the initialisation hooks; OnOK and OnCancel set the ok flag and then end it
 * through done, which hands the position to the store when there is one.
 */
#include "ui/dialogs/zud_dialog.h"

#include "ui/app/zud_app.h"
#include "ui/dialogs/dialog_placement.h"
#include "ui/dialogs/first_field_focus.h"
#include "ui/dialogs/label_mnemonics.h"

CZudDialog::CZudDialog(int32_t templateId, QWidget* parent)
    : QDialog(parent), DialogMemory(templateId) {}

DialogDataList* CZudDialog::dialogStore() const {
    if (store_) return store_;
    CZudApp* app = zudApp();
    return app ? &app->dialogData() : nullptr;
}

bool CZudDialog::setUp(bool restoreLast, bool rememberOnClose) {
    if (restoreLast)
        if (const DialogDataList* store = dialogStore()) loadDialogData(*store);
    resetFlags(rememberOnClose);
    return true;
}

int CZudDialog::DoModal() {
    // Accepted is 1 and equals kIdOk already; only Rejected, 0, needs turning into kIdCancel, 2.
    const int result = exec();
    return result == QDialog::Rejected ? kIdCancel : result;
}

void CZudDialog::setVisible(bool visible) {
    if (visible && !created_) {
        // Set before the hooks run, so a nested or later show does not initialise the dialog
        // again.
        created_ = true;
        if (!testAttribute(Qt::WA_Resized)) adjustSize();
        // The window exists before it is placed, so its frame is part of the size placed.
        create();
        OnCreate();
        OnInitDialog();
        bindLabelMnemonics(*this);
        openOnFirstField(*this);
    }
    QDialog::setVisible(visible);
}

bool CZudDialog::OnInitDialog() {
    restoreDialogPos(*this, dialogStore(), templateId);
    return true;
}

void CZudDialog::OnOK() {
    ok = 1;
    done(QDialog::Accepted);
}

void CZudDialog::OnCancel() {
    ok = 0;
    done(QDialog::Rejected);
}

void CZudDialog::done(int result) {
    if (!isVisible()) {
        QDialog::done(result);
        return;
    }
    // The corner and margins are taken while the window is still up, because QDialog::done hides
    // it.
    const QPoint corner = frameGeometry().topLeft();
    keepDialogFrameMargins(*this);
    QDialog::done(result);
    if (DialogDataList* store = dialogStore()) storeOnClose(*store, corner.x(), corner.y());
}
