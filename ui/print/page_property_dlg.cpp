/*
 * Runs the page setup dialog as two tab pages that take turns editing one record, `setup`, and one
 * printer copy, `printer_`. Each page works on copies of its own, so a change of page first
 * collects the values of the page being left through storeCurrent and then hands them to the next
 * one through loadCurrent. `current_` says which page's copies count as the latest. OK hands the
 * printer to the application and lets runPageSetupSheet copy the record back to its caller, while
 * printing takes the record straight to the active document.
 */
#include "ui/print/page_property_dlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"
#include "ui/controls/dlg_tab_ctrl.h"
#include "ui/dialogs/first_field_focus.h"
#include "ui/print/page_property_common_dlg.h"
#include "ui/print/page_property_option_dlg.h"
#include "ui/view/zud_view.h"

// Stores the page being left before the tab changes and loads the one shown after it.
class PageSetupTabs : public FDlgTabCtrl {
  public:
    PageSetupTabs(PagePropertyDlg& sheet) : FDlgTabCtrl(&sheet), sheet_(sheet) {}
    // storeCurrent goes by `current_`, which must still name the old page, so it runs before the
    // index is updated. A current index of -1 counts as the first page.
    void onSelChange() override {
        sheet_.storeCurrent();
        FDlgTabCtrl::onSelChange();
        sheet_.current_ = std::max(0, currentIndex());
        sheet_.loadCurrent();
    }

  private:
    PagePropertyDlg& sheet_;
};

PagePropertyDlg::PagePropertyDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("ﾍﾟｰｼﾞ設定"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new PageSetupTabs(*this);
    tabs_->setObjectName(QString::number(kTabs));
    layout->addWidget(tabs_);
    // The pages are created here but become tabs only in initDialog, once a printer has been
    // found.
    common_ = new PagePropertyCommonDlg(this);
    option_ = new PagePropertyOptionDlg(this);
    // The pages lie over the tab control's display area.
    tabs_->setMinimumSize(common_->sizeHint().expandedTo(option_->sizeHint()) + QSize(16, 48));
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    // Buttons with the action role trigger neither accepted nor rejected, so this one and the next
    // are connected through their own clicks.
    auto* print = buttons->addButton(QStringLiteral("印刷..."), QDialogButtonBox::ActionRole);
    print->setObjectName(QString::number(kPrint));
    auto* options = buttons->addButton(QStringLiteral("ｵﾌﾟｼｮﾝ..."), QDialogButtonBox::ActionRole);
    options->setObjectName(QString::number(kPrinterOptions));
    for (QPushButton* b : {ok, cancel, print, options}) b->setAccessibleName(b->text());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &PagePropertyDlg::onPrint);
    connect(options, &QPushButton::clicked, this, &PagePropertyDlg::onPrinterOptions);
}

bool PagePropertyDlg::initDialog() {
    if (!printer_.loadAppPrinter()) return false;
    FPrinterInfo probe = printer_;
    int32_t left = 0, top = 0;
    probe.appPrintableOffset(left, top);
    // The common page works out left and top from the preset, and its record goes back into
    // `setup` before the option page loads, so that both start from the same position.
    common_->load(setup, printer_);
    common_->placeImage();
    common_->store(setup);
    option_->load(setup, printer_);
    // A second call reloads the pages but must not add the tabs again.
    if (tabs_->indexOfPage(common_) < 0) {
        tabs_->addPage(common_->windowTitle(), PagePropertyCommonDlg::kTemplateId, common_);
        tabs_->addPage(option_->windowTitle(), PagePropertyOptionDlg::kTemplateId, option_);
    }
    current_ = 0;
    tabs_->selectPage(0);
    return true;
}

int PagePropertyDlg::exec() {
    // Without a printer the sheet ends cancelled.
    if (!initDialog()) return QDialog::Rejected;
    // The sheet opens where the page's numbers are typed, not on its tabs.
    if (QWidget* shown = focusWidget(); shown && !qobject_cast<QLineEdit*>(shown))
        shown->clearFocus();
    openOnFirstField(*this);
    return QDialog::exec();
}

PagePropertyPage& PagePropertyDlg::currentPage() const {
    // Any index other than 0 means the option page.
    return current_ == 0 ? static_cast<PagePropertyPage&>(*common_) : *option_;
}

void PagePropertyDlg::selectPage(int index) {
    if (index == current_) return;
    storeCurrent();
    tabs_->selectPage(index);
    current_ = index;
    loadCurrent();
}

void PagePropertyDlg::storeCurrent() {
    currentPage().store(setup);
    printer_ = currentPage().printer();
}

void PagePropertyDlg::loadCurrent() {
    currentPage().load(setup, printer_);
}

void PagePropertyDlg::accept() {
    // The page in view may hold edits the sheet has not seen, so they are collected before the
    // printer is applied and the dialog closes.
    storeCurrent();
    printer_.applyToApp(this);
    QDialog::accept();
}

void PagePropertyDlg::onPrint() {
    storeCurrent();
    printer_.applyToApp(this);
    // With no active document the sheet stays open, although the printer has already been handed
    // to the application.
    CZudDoc* doc = docHost().activeDocument ? docHost().activeDocument() : nullptr;
    if (!doc) return;
    doc->applyPageSetup(setup);
    // The view the user works in prints; another view of the document only when that one is
    // not an image view.
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* frame = app ? app->m_pMainWnd : nullptr;
    auto* view = frame ? dynamic_cast<CZudView*>(frame->GetActiveView()) : nullptr;
    // An active view of some other document must not print; the loop below then takes the first
    // image view of this one.
    if (view && view->GetDocument() != doc) view = nullptr;
    for (CView* candidate : doc->views()) {
        if (view) break;
        view = dynamic_cast<CZudView*>(candidate);
    }
    // The sheet ends cancelled, so its caller stores nothing more; the view prints after it.
    reject();
    if (view) {
        // The zero timer waits for the event loop, and the guarded pointer turns null if the view
        // is destroyed in the meantime.
        QPointer<CZudView> target(view);
        QTimer::singleShot(0, [target] {
            if (target) target->OnCmdMsg(57607, nullptr);
        });
    }
}

void PagePropertyDlg::onPrinterOptions() {
    // Both pages are reloaded below from the sheet's copies, so edits on the page in view would be
    // lost if they were not collected first.
    storeCurrent();
    if (!printer_.editProperties(this)) return;
    common_->load(setup, printer_);
    option_->load(setup, printer_);
}

// The sheet edits a copy: any end other than OK leaves the caller's record as it was.
bool runPageSetupSheet(PageSetupData& setup) {
    QWidget* owner = docHost().mainWindow ? static_cast<QWidget*>(docHost().mainWindow()) : nullptr;
    PagePropertyDlg sheet(owner);
    sheet.setup = setup;
    if (sheet.exec() != QDialog::Accepted) return false;
    setup = sheet.setup;
    return true;
}
