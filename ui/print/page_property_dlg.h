#pragma once
// The page setup sheet: the "一般" and "ｵﾌﾟｼｮﾝ" pages over one record and one printer copy;
// OK hands the printer to the application, "印刷..." also stores the record in the active
// document and prints it, "ｵﾌﾟｼｮﾝ..." opens the printer's own settings.

#include <QDialog>

#include "app/native/page_setup_data.h"
#include "ui/print/printer_info.h"

class PagePropertyCommonDlg;
class PagePropertyOptionDlg;
class PagePropertyPage;
class PageSetupTabs;

class PagePropertyDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 206;
    static constexpr int kTabs = 1187;
    static constexpr int kPrint = 1548;
    static constexpr int kPrinterOptions = 1549;

    explicit PagePropertyDlg(QWidget* parent = nullptr);
    // Reads the application's printer and loads the pages from `setup`; false without a printer.
    bool initDialog();
    int exec() override;
    void accept() override;

    // The working record: filled by the caller before exec, read after OK.
    PageSetupData setup;
    PagePropertyCommonDlg& commonPage() const { return *common_; }
    PagePropertyOptionDlg& optionPage() const { return *option_; }
    PagePropertyPage& currentPage() const;
    void selectPage(int index);

  private:
    friend class PageSetupTabs;
    // The current page into the sheet's record and printer.
    void storeCurrent();
    void loadCurrent();
    void onPrint();
    void onPrinterOptions();

    FPrinterInfo printer_;
    PageSetupTabs* tabs_ = nullptr;
    PagePropertyCommonDlg* common_ = nullptr;
    PagePropertyOptionDlg* option_ = nullptr;
    int current_ = 0;
};

// The document's page setup command's dialog: runs the sheet on the record; true on OK.
bool runPageSetupSheet(PageSetupData& setup);
