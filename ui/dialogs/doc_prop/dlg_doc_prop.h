#pragma once
// The document properties dialog: a tab control (1250) over the general, summary and statistics
// pages, opening on the summary. The pages are child widgets of the dialog, laid over the tab
// control's display area. OK stores every page's controls into its fields; Cancel stores nothing.

#include <QDialog>
#include <QString>

#include "ui/dialogs/doc_prop/dlg_prop_page_file_info.h"
#include "ui/dialogs/doc_prop/dlg_prop_page_statistics.h"
#include "ui/dialogs/doc_prop/dlg_prop_page_summ_info.h"

class FDlgTabCtrl;

class Dlg_Doc_Prop : public QDialog {
  public:
    static constexpr int kTabCtrlId = 1250;
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    explicit Dlg_Doc_Prop(QWidget* parent = nullptr);

    // kIdOk after OK, kIdCancel otherwise.
    int DoModal();
    FDlgTabCtrl& tabCtrl() const { return *tabs_; }

    QString title;  // the window title
    Dlg_PropPage_FileInfo fileInfo;
    Dlg_PropPage_SummInfo summInfo;
    Dlg_PropPage_Statistics statistics;

    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Once, before the window first shows: the title, the pages added and filled.
    void onInitDialog();

    FDlgTabCtrl* tabs_;
    bool initialised_ = false;
};
