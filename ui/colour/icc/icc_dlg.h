#pragma once
// "ICCﾌﾟﾛﾌｧｲﾙ設定" (template 629): how the display is corrected (not, by a gamma, by a monitor
// profile), the scanner, printer and CMYK profiles and the rendering intent, as one 2100-byte
// block. The lists offer the colour folder's profiles; the gamma previews on the display.

#include <array>
#include <functional>

#include "ui/colour/icc/icc_profile_list.h"
#include "ui/colour/icc/icc_settings_block.h"
#include "ui/dialogs/zud_dialog.h"

class GammaStrip;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

class CIccDlg : public CZudDialog {
  public:
    static constexpr int kTemplate = 629;
    enum ControlId : int {
        idMonitorList = 2776,
        idDitherStrip = 2777,
        idGreyStrip = 2778,
        idGamma = 2779,
        idGammaEdit = 2780,
        idGammaPreview = 2781,
        idScannerList = 2782,
        idPrinterList = 2784,
        idCmykList = 2786,
        idIntent = 2789,
        idMonitorMode = 2794,
        idScannerMode = 2798,
        idPrinterMode = 2801,
    };

    // The lists from the folder (empty: the colour folder); the block edited in place on OK.
    CIccDlg(IccSettingsBlock& block, const std::string& folder = {}, QWidget* parent = nullptr);
    ~CIccDlg() override;

    // The panel's swatches drawn again after a display change (unset: nothing).
    void setRefreshColourBox(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    const IccProfileLists& profiles() const { return profiles_; }

    // The block in the dialog-data store: exactly 2100 bytes.
    bool loadParams(const uint8_t* block, int32_t size) override;
    int32_t paramSize() override { return IccSettingsBlock::kSize; }
    bool saveParams(uint8_t* block, int32_t size) override;
    float gamma() const { return gamma_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void buildControls();
    void updateEnabling();
    void onGammaSlider(int position);
    void onPreview(bool on);

    IccSettingsBlock& block_;
    IccProfileLists profiles_;
    float gamma_ = 2.2f;
    std::array<QComboBox*, 4> lists_{};
    QComboBox* monitorMode_ = nullptr;
    QComboBox* scannerMode_ = nullptr;
    QComboBox* printerMode_ = nullptr;
    QComboBox* intent_ = nullptr;
    QSlider* gammaSlider_ = nullptr;
    QLineEdit* gammaEdit_ = nullptr;
    QCheckBox* preview_ = nullptr;
    GammaStrip* greyStrip_ = nullptr;
    GammaStrip* ditherStrip_ = nullptr;
    std::function<void()> refresh_;
};
