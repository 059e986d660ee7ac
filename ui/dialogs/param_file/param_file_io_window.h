#pragma once
// The window of the preset-file dialog (template 318, "ﾌｧｲﾙ") over its model: the name box
// 3720 (an edit over an always open, sorted list of the names found), load 1, save 3721,
// delete 3722, cancel 2 and load for appending 3723 (shown only in a non-zero mode).

#include <QDialog>

#include "tools/params/files/param_file_io.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class ParamFileIOWindow : public QDialog {
  public:
    static constexpr int kTemplateId = 318;
    enum : int {
        kIdName = 3720,
        kIdSave = 3721,
        kIdDelete = 3722,
        kIdAppend = 3723,
    };

    // The model stays the caller's; the window lists its folder and acts on it.
    ParamFileIOWindow(CParamFileIODlg& model, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QListWidget* nameList() const { return list_; }
    // What the window ended with: a result code of the model (cancelled until then).
    int32_t result() const { return result_; }

  private:
    void nameChanged();
    void finish(int32_t result);

    CParamFileIODlg& model_;
    QLineEdit* name_;
    QListWidget* list_;
    int32_t result_ = CParamFileIODlg::kCancelled;
};

// Runs the window modally: the model's result code (CParamFileIODlg::Result).
int32_t runParamFileDialog(CParamFileIODlg& model, QWidget* parent);
