#pragma once
// The least window over the preset files' model (CParamFileIODlg): the names of the folder,
// a name field, and load, save and delete with the model's messages and questions.

#include <QDialog>
#include <cstdint>

#include "tools/params/files/param_file_io.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class ParamFileIOWindow : public QDialog {
  public:
    ParamFileIOWindow(CParamFileIODlg& model, QWidget* parent = nullptr);
    // The model's result: kLoaded, kSaved, kDeleted, or kCancelled.
    int32_t run();

  private:
    void refresh();
    void act(int32_t (*flow)(CParamFileIODlg&, ParamFileAsker&));

    CParamFileIODlg& model_;
    int32_t result_ = CParamFileIODlg::kCancelled;
    QLineEdit* name_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* remove_ = nullptr;
};
