#pragma once
// The layer properties dialog (template 652): kind, opacity, blend mode, both protections and
// visibility of the current layer, each group with its own "apply" state; the three-state boxes
// show "leave as it is" as the indeterminate state. The record lives in the dialog; the window
// reads it at initialisation and writes it back on OK only.

#include "platform/controls/control_notify.h"
#include "ui/books/layer/layer_stat_record.h"
#include "ui/dialogs/zud_dialog.h"

class FCustomSimpleSlider;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CEleLayerStatDlg : public CZudDialog, public platform::NotifyReceiver {
  public:
    static constexpr int32_t kTemplateId = 652;
    static constexpr int kKindCheckId = 2918;
    static constexpr int kKindListId = 2910;
    static constexpr int kOpacityCheckId = 2916;
    static constexpr int kSliderId = 2912;
    static constexpr int kOpacityFieldId = 2913;
    static constexpr int kBlendCheckId = 2766;
    static constexpr int kBlendListId = 2931;
    static constexpr int kTransparencyProtectId = 2919;
    static constexpr int kEditProtectId = 2917;
    static constexpr int kVisibleId = 2915;

    explicit CEleLayerStatDlg(QWidget* parent = nullptr);

    bool loadParams(const uint8_t* block, int32_t size) override;
    int32_t paramSize() override { return int32_t(LayerStatRecord::kSize); }
    bool saveParams(uint8_t* block, int32_t size) override;

    // Remembers the layer (not owned) and takes what the dialog can show of it.
    void fillFrom(const JQ::FBitmap& layer);

    LayerStatRecord record;

    QCheckBox& kindCheck() const { return *kindCheck_; }
    QComboBox& kindList() const { return *kindList_; }
    QCheckBox& opacityCheck() const { return *opacityCheck_; }
    FCustomSimpleSlider& slider() const { return *slider_; }
    QLineEdit& opacityField() const { return *opacityField_; }
    QCheckBox& blendCheck() const { return *blendCheck_; }
    QComboBox& blendList() const { return *blendList_; }
    QCheckBox& transparencyProtect() const { return *transparencyProtect_; }
    QCheckBox& editProtect() const { return *editProtect_; }
    QCheckBox& visible() const { return *visible_; }
    const JQ::FBitmap* filledFrom() const { return layer_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void onOpacityTyped();
    void enableGroups();

    QCheckBox* kindCheck_ = nullptr;
    QComboBox* kindList_ = nullptr;
    QCheckBox* opacityCheck_ = nullptr;
    FCustomSimpleSlider* slider_ = nullptr;
    QLineEdit* opacityField_ = nullptr;
    QCheckBox* blendCheck_ = nullptr;
    QComboBox* blendList_ = nullptr;
    QCheckBox* transparencyProtect_ = nullptr;
    QCheckBox* editProtect_ = nullptr;
    QCheckBox* visible_ = nullptr;
    const JQ::FBitmap* layer_ = nullptr;
    bool syncing_ = false;  // the slider and the number field are being put in step
};
