#pragma once
// The text tool's dialog (template 150, "文字ﾂｰﾙ"): text, face, size in points or pixels,
// spacings, alignment, style, colour choice, opacity and destination. The caller hands in the
// committed settings, runs the dialog, takes them back after OK, and has the dialog measure and
// draw the text from the anchor. Controls edit the working settings; OK commits them.

#include <QFont>
#include <cstdint>

#include "filters/text/text_raster.h"
#include "platform/controls/control_notify.h"
#include "ui/dialogs/resize_dialog.h"
#include "ui/dialogs/text/text_tool_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class FCustomSimpleSlider;

class StringPropDlg : public FResizeDialog, public platform::NotifyReceiver {
  public:
    static constexpr int32_t kTemplateId = 150;
    enum ControlId : int {
        kColorList = 1181,
        kCurrentLayer = 1182,
        kNewLayer = 1183,
        kOpacity = 1184,
        kSlider = 1185,
        kSizeGrip = 1186,
        kSize = 1690,
        kFace = 1691,
        kShowActual = 1692,
        kAlignFirst = 1693,  // to 1698, alignments 0..5
        kBold = 1699,
        kItalic = 1700,
        kAntiAlias = 1701,
        kText = 1702,
        kCharSpacing = 1703,
        kLineSpacing = 1704,
        kUnit = 1705,
        kReset = 1706,
        kLine = 1707,
    };

    explicit StringPropDlg(QWidget* parent = nullptr);
    ~StringPropDlg() override;

    TextToolSettings committed;
    TextToolSettings working;
    uint8_t committedCharSet = 1;
    uint8_t workingCharSet = 128;
    TextRasterRect anchor;  // set by the caller before measuring or drawing

    bool loadParams(const uint8_t* block, int32_t size) override;
    int32_t paramSize() override { return TextToolSettings::kBlockSize; }
    bool saveParams(uint8_t* block, int32_t size) override;

    // The committed text laid out from the anchor: its box; false when it does not measure.
    bool measureText(TextRasterRect& box);
    // Measures again and adds the text's coverage to the layer's opacity plane.
    bool renderText(JQ::FBitmap& layer, TextRasterRect& box);

    // Fills every control from the working settings ("初期設定" first resets them).
    void showSettings();
    // The working settings' defaults: everything but the text and the resolution.
    void resetDefaults();
    // The text field's font: the initial one, or the chosen face, size and style when
    // "実体表示" is on.
    void updatePreviewFont();
    QFont initialFont() const { return initialFont_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void buildControls();
    void onCheck(int id);
    void onAlignment(int value);
    void onSizeEdited();
    void onSpacingEdited(int id);
    void onOpacityEdited();
    void onFaceChosen();
    void onUnitChosen();
    void showSize();
    bool exchangeFields();

    QComboBox* face_ = nullptr;
    QLineEdit* size_ = nullptr;
    QComboBox* unit_ = nullptr;
    QLineEdit* lineSpacing_ = nullptr;
    QLineEdit* charSpacing_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* antiAlias_ = nullptr;
    QCheckBox* showActual_ = nullptr;
    QRadioButton* align_[6] = {};
    QComboBox* colorList_ = nullptr;
    QLineEdit* opacity_ = nullptr;
    FCustomSimpleSlider* slider_ = nullptr;
    QRadioButton* currentLayer_ = nullptr;
    QRadioButton* newLayer_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* reset_ = nullptr;
    QFont initialFont_;
    bool hasPreviewFont_ = false;
    bool resetting_ = false;  // "初期設定" pressed: showSettings resets first
};
