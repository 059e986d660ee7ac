/*
 * Supplies the options panel for opening EPS files and registers it, with its template, during
 * static initialization. The panel swaps between two states, the resolution field for a usable
 * file and the refusal text for a refused one. onFileNotify picks the state from the
 * notification's bits; loading or storing settings hides the refusal.
 */
#include "imgcore/dialogs/eps_open_panel.h"

#include <QLabel>

#include "imgcore/core/format_panels.h"

namespace {

const DialogControl kEpsOpenControls[] = {
    {CtlKind::Group, -1, 0, 0, 168, 50, "EPSｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 8, 21, 24, 8, "解像度", CTL_RIGHT},
    {CtlKind::Edit, IDC_RESOLUTION, 34, 19, 24, 12, ""},
    {CtlKind::Label, -1, 59, 21, 12, 8, "dpi"},
    {CtlKind::Label, EPS_FILE::EPSDLG::IDC_REFUSAL, 8, 33, 156, 14, "", CTL_HIDDEN},
};
const DialogTemplate kEpsOpenTemplate{"IDD_0_OPEN_EPS_OPTIONS", 168, 50, kEpsOpenControls};

struct EpsOpenPanelInstaller {
    EpsOpenPanelInstaller() {
        registerDialogTemplate(&kEpsOpenTemplate);
        registerFormatPanel("EPS", false, &EPS_FILE::EPSDLG::loadPanel());
    }
};
const EpsOpenPanelInstaller epsOpenPanelInstaller;

}  // namespace

namespace EPS_FILE::EPSDLG {

// Built on first use, because the installer's constructor asks for it during static
// initialization.
loadDlg& loadPanel() {
    static loadDlg panel;
    return panel;
}

int loadDlg::onInit(HWND, LPARAM) {
    refusal.attach(*this, IDC_REFUSAL);
    refusal.hide();
    return 1;
}

int loadDlg::onLoadInfo(int) {
    refusal.hide();
    return 1;
}

int loadDlg::onStoreInfo() {
    refusal.hide();
    return 1;
}

int loadDlg::onFileNotify(uint32_t word, const FileNotify* rec) {
    if (!rec || notifyKind(word) != NOTIFY_FILE) return 1;
    // Refused means the file facts came without image facts; a file notification with both bits,
    // or neither, shows the resolution.
    const bool refused = (word & NOTIFY_FILE_FACTS) && !(word & NOTIFY_IMAGE_FACTS);
    if (refused) {
        if (auto* label = qobject_cast<QLabel*>(refusal.control()))
            label->setText(QString::fromUtf8(rec->errorText ? rec->errorText : kReadFailedText));
        refusal.show();
        resolution.hide();
    } else {
        refusal.hide();
        resolution.show();
    }
    return 1;
}

}  // namespace EPS_FILE::EPSDLG
