#pragma once
// The page setup's "一般" page: printed size by fit type, typed size or percentage, tiling,
// background, orientation and paper.

#include "ui/print/page_property_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;
class FColorButton;
class FCustomSpin;

class PagePropertyCommonDlg : public PagePropertyPage {
  public:
    static constexpr int kTemplateId = 207;
    explicit PagePropertyCommonDlg(QWidget* parent = nullptr);
    // The fit types other than free and same size leave no room for the decorations.
    void store(PageSetupData& record) const override;
    // The printed size for a fit type; free leaves it.
    void fitSize(int32_t fitType);

  protected:
    void showValues() override;

  private:
    void showSize();
    void onSizeMode(int mode);
    void onFitType(int index);
    void onWidthTyped();
    void onHeightTyped();
    // The percentage held to its range, and the spin showing it.
    void followPercent();
    void onPercentTyped();
    // A step or drag of the percentage's arrows.
    void onPercentSpin(uint32_t code);
    // The colour-choice dialog on the background colour; a chosen colour is the background.
    void onChooseBackground();
    void onTiling(bool on);
    void onTileCountTyped(QLineEdit* edit, int32_t& count);
    void afterPaperChange();
    void setFree();

    QRadioButton* sizeModes_[3] = {};
    QComboBox* fitList_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* percent_ = nullptr;
    FCustomSpin* spin_ = nullptr;
    QCheckBox* tiling_ = nullptr;
    QLineEdit* tilesAcross_ = nullptr;
    QLineEdit* tilesDown_ = nullptr;
    QRadioButton* white_ = nullptr;
    QRadioButton* coloured_ = nullptr;
    FColorButton* colour_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    page_geometry::Size limit_{999999, 999999};
    int32_t percentLimit_ = 9999;
};
