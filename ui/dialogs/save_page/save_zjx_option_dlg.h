#pragma once
// The native format's page in the library's save dialog (template 613): which of the five forms
// a .zjx file is written in, as the native option at byte 12 of the 16-byte save record.

#include <QPointer>

#include "ui/dialogs/save_page/jq_file_sub_dialog.h"

class QComboBox;

class CSaveZJXOptionDlg : public JQFileSubDialog {
  public:
    static constexpr int32_t kTemplateId = 613;
    static constexpr int kFormList = 1965;

    CSaveZJXOptionDlg() : JQFileSubDialog(kTemplateId) {}

    // Keeps the record; -1 disables the list, 0..4 selects that form, anything else nothing.
    int onLoadInfo(iIMGIO::DLGINFO* info, int param) override;
    // Writes the selected row (-1: none) into the record last loaded.
    int onStoreInfo() override;
    QComboBox* formList() const { return combo_; }

  protected:
    void buildControls(QWidget& window) override;

  private:
    QPointer<QComboBox> combo_;
    iIMGIO::DLGINFO* record_ = nullptr;
};
