#pragma once
// The fill dialog (template 166, "塗りつぶし設定") and the edge dialog (template 167,
// "境界線を描く"): colour, opacity, blend mode and protect flag, and for the edge its line width
// and position.

#include "app/dialog_params/edit_draw_edge_dlg_params.h"
#include "app/dialog_params/edit_paint_dlg_params.h"
#include "ui/dialogs/edit/paint_settings_dlg.h"

class CEditPaintDlg : public ParamsDialog<EditPaintDlgParams>, public platform::NotifyReceiver {
  public:
    enum ControlId : int {
        kColour = 1520,
        kSlider = 1521,
        kOpacity = 1522,
        kBlend = 1523,
        kProtect = 1524
    };
    explicit CEditPaintDlg(QWidget* parent = nullptr);
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    PaintSettingsParts parts_;
};

class CEditDrawEdgeDlg : public ParamsDialog<EditDrawEdgeDlgParams>,
                         public platform::NotifyReceiver {
  public:
    enum ControlId : int {
        kWidth = 1530,
        kPosition = 1531,
        kOpacity = 1532,
        kSlider = 1533,
        kBlend = 1534,
        kProtect = 1535,
        kColour = 1536
    };
    explicit CEditDrawEdgeDlg(QWidget* parent = nullptr);
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    PaintSettingsParts parts_;
    QComboBox* position_ = nullptr;
};
