#pragma once
// The new-document dialog (template 149): image type, size in pixels or millimetres with
// presets, resolution, first layer and fill colour, with a running memory estimate. Its block
// is the 80-byte NewDocDialogParams record, read and written on the settings alone, so it works
// before the window exists.

#include <QDialog>

#include "document/doc_host.h"
#include "ui/dialogs/zud_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class CcColorSelectBtn;

class CNewDocSizeDlg : public CZudDialog {
  public:
    enum ControlId : int {
        kReset = 1750,
        kWidth = 1751,
        kHeight = 1752,
        kResolution = 1753,
        kType = 1754,
        kSize = 1755,
        kWidthUnit = 1756,
        kLayer = 1757,
        kHeightUnit = 1758,
        kBackground = 1759,
        kEstimateFrame = 1760,
        kEstimate = 1761,
        kWhite = 2855,
        kChosenColor = 2856,
        kColorButton = 2857,
    };

    explicit CNewDocSizeDlg(QWidget* parent = nullptr);

    bool loadParams(const uint8_t* block, int32_t size) override;
    int32_t paramSize() override;
    bool saveParams(uint8_t* block, int32_t size) override;

    // The confirmed state (after OK: what the document is made from).
    NewDocSettings settings;

    // The estimate's text as shown.
    QString estimateText() const;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void buildControls();
    void onWidthChanged(bool height);
    void onResolutionChanged();
    void onUnitChanged(bool height);
    void onTypeChanged();
    void onSizeChanged(int row);
    void onReset();
    void onColorButton();
    void refreshControls();
    void enableByType();
    void writeEstimate();
    void writeLength(bool height);
    void setLengthLimit(bool height);
    void leavePreset();

    int32_t curWidth_ = 640, curHeight_ = 480;
    float mmWidth_ = 0, mmHeight_ = 0;
    int suppress_ = 0;

    QComboBox* type_ = nullptr;
    QComboBox* layer_ = nullptr;
    QComboBox* size_ = nullptr;
    QLineEdit* width_ = nullptr;
    QComboBox* widthUnit_ = nullptr;
    QLineEdit* height_ = nullptr;
    QComboBox* heightUnit_ = nullptr;
    QLineEdit* resolution_ = nullptr;
    QLabel* estimate_ = nullptr;
    QLabel* estimateFrame_ = nullptr;
    QComboBox* background_ = nullptr;
    QRadioButton* white_ = nullptr;
    QRadioButton* chosen_ = nullptr;
    CcColorSelectBtn* colorButton_ = nullptr;
};

// Installed as the document's new-document hook: runs the dialog on the settings (the document
// keeps its block); false on Cancel.
bool runNewDocSizeDialog(NewDocSettings& settings);
