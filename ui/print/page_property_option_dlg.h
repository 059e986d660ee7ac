#pragma once
// The page setup's "ｵﾌﾟｼｮﾝ" page: where the image starts, the print options with the bleed and
// frame widths, and the paper.

#include "ui/print/page_property_page.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class PagePropertyOptionDlg : public PagePropertyPage {
  public:
    static constexpr int kTemplateId = 209;
    explicit PagePropertyOptionDlg(QWidget* parent = nullptr);

  protected:
    void showValues() override;

  private:
    void onPreset(int index);
    void onPositionTyped(QLineEdit* edit, int32_t& value);
    void onWidthTyped(QLineEdit* edit, int32_t low, int32_t high, int32_t& value, int box);
    void onPaper();

    QRadioButton* positionModes_[2] = {};
    QComboBox* presetList_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* top_ = nullptr;
    QCheckBox* options_[6] = {};
    QLineEdit* bleed_ = nullptr;
    QLineEdit* frame_ = nullptr;
};
