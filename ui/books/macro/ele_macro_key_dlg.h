#pragma once
// The key-assignment dialog (template 611, "ｷｰ定義"): F2 to F12 with or without Shift, listing
// only the keys no other recorder uses.

#include <QDialog>
#include <cstdint>

#include "recorder/macro_book_list.h"

class CKeyListComboBox;
class QCheckBox;

class CEleMacroKeyDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 611;
    static constexpr int kKeyListId = 1961;
    static constexpr int kShiftId = 1960;

    // keyIndex: 0 for none, 1 to 11 for F2 to F12.
    CEleMacroKeyDlg(QWidget* parent, int32_t keyIndex, bool shift, const MacroUsedKeys& used);

    int32_t keyIndex() const { return keyIndex_; }
    bool shift() const { return shift_; }
    CKeyListComboBox& keyList() const { return *keyList_; }
    QCheckBox& shiftBox() const { return *shiftBox_; }

    // Runs the dialog on the recorder and sets its key on OK.
    static bool assign(QWidget* parent, CMacro& recorder, const MacroUsedKeys& used);

  private:
    void fill();

    int32_t keyIndex_;
    bool shift_;
    MacroUsedKeys used_;
    CKeyListComboBox* keyList_ = nullptr;
    QCheckBox* shiftBox_ = nullptr;
};
