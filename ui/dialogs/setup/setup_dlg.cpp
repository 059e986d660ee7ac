/*
 * Builds the preferences dialog from four pages on a tab control and runs it as a command. The
 * pages copy the preferences record when they are constructed, and the record changes only when OK
 * has each page write itself back. After that the command applies the record to the running
 * program and has the tool boxes rebuilt. The page array and the tabs share one order, which the
 * reset button relies on.
 */
#include "ui/dialogs/setup/setup_dlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>

#include "app/prefs/zud_regist.h"
#include "platform/controls/control_id.h"
#include "ui/controls/dlg_tab_ctrl.h"
#include "ui/dialogs/setup/program_regist_targets.h"
#include "ui/dialogs/setup/setup_dsp_dlg.h"
#include "ui/dialogs/setup/setup_mem_dlg.h"
#include "ui/dialogs/setup/setup_oth_dlg.h"
#include "ui/dialogs/setup/setup_tool_dlg.h"

CSetupDlg::CSetupDlg(CZudRegist& regist, QWidget* parent)
    : CZudDialog(kTemplateId, parent), regist_(regist) {
    setWindowTitle(QStringLiteral("環境設定"));
    auto* layout = new QGridLayout(this);
    tabs_ = new FDlgTabCtrl(this);
    platform::setControlId(*tabs_, kTabs, QString());
    // The pages read the record now, so they show it as it stood when the command started.
    pages_ = {new CSetupDspDlg(regist, this), new CSetupMemDlg(regist, this),
              new CSetupToolDlg(regist, this), new CSetupOthDlg(regist, this)};
    for (CSetupPage* page : pages_)
        tabs_->addPage(page->windowTitle(), uint32_t(page->templateId()), page);
    // Room for the largest page below the tabs.
    QSize largest;
    for (CSetupPage* page : pages_) largest = largest.expandedTo(page->sizeHint());
    // The extra pixels hold the page's 3-pixel inset: a largest page of 300 x 400 under a 20-pixel
    // tab bar gives a minimum of 304 x 426.
    tabs_->setMinimumSize(largest.width() + 4,
                          largest.height() + tabs_->tabBar().sizeHint().height() + 6);
    layout->addWidget(tabs_, 0, 0, 1, 4);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    platform::setControlId(*ok, kIdOk);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, kIdCancel);
    auto* reset = new QPushButton(QStringLiteral("初期設定"), this);
    // Without auto-default, Enter does not press this button when it has the focus.
    reset->setAutoDefault(false);
    platform::setControlId(*reset, kReset);
    layout->addWidget(reset, 1, 0);
    layout->addWidget(ok, 1, 2);
    layout->addWidget(cancel, 1, 3);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(reset, &QPushButton::clicked, this, [this] {
        const int index = tabs_->currentIndex();
        // The tab index picks the page directly, and the check keeps -1 (no current tab) from
        // reaching the array.
        if (index >= 0 && index < 4) pages_[size_t(index)]->resetDefaults();
    });
}

bool CSetupDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    // Lays the dialog out now, since the tab control's geometry read below is only valid after
    // that.
    if (layout()) layout()->activate();
    // Each page keeps its own size, its corner 3 pixels in from the tab control and below the
    // first tab.
    const QRect first = tabs_->itemRect(0);
    const QPoint corner = tabs_->geometry().topLeft() + QPoint(3, first.y() + first.height() + 3);
    for (CSetupPage* page : pages_) page->setGeometry(QRect(corner, page->sizeHint()));
    tabs_->selectPage(0);
    return true;
}

void CSetupDlg::OnOK() {
    // Pages the user never opened are written too, with the values they took at construction.
    for (CSetupPage* page : pages_) page->writeBack(regist_);
    // No parameter block: the confirmed flag stays clear.
    done(QDialog::Accepted);
}

void CSetupDlg::keyPressEvent(QKeyEvent* event) {
    // There is no help file: F1 does nothing.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        return;
    }
    CZudDialog::keyPressEvent(event);
}

// The order matters: the pages have written the record by the time DoModal returns, apply then
// carries it to the program, and the tool boxes are rebuilt last so that they show the new
// preferences. On any other result nothing is applied.
bool runSetupDialog() {
    CZudRegist& regist = getRegist();
    CSetupDlg dialog(regist, QApplication::activeWindow());
    if (dialog.DoModal() != CZudDialog::kIdOk) return false;
    ProgramRegistTargets targets;
    regist.apply(targets);
    if (registHooks().rebuildToolBox) registHooks().rebuildToolBox();
    return true;
}
