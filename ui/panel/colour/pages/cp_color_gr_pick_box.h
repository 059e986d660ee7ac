#pragma once
// The gradation picker page (dialog 837): a colour picked from the ramp between colour A and
// colour B becomes the drawing colour as a solid colour.

#include <QComboBox>
#include <QWidget>
#include <array>
#include <functional>

#include "tools/params/data_color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/colour_help.h"
#include "ui/panel/colour/pages/cc_gr_picker_view.h"

class CpColorSampleBox;

class CpColorGrPickBox : public QWidget, public ColourHelpPage {
  public:
    static constexpr int kDialogId = 837;
    // The value edits answer with their labels' topic, the space combo with its label's.
    uint32_t helpHitTest(const QPoint& point) const override;
    // Notification codes.
    enum : int { codePicked = 0, codeReload = 1 };

    CpColorGrPickBox(JQ::CCommandPanel& model, QWidget* parent);

    // New ends: the strip rebuilt, the picked colour its left end; nobody is notified.
    void setColors(const JQ::ColorSpec& a, const JQ::ColorSpec& b);
    // The record becomes a solid colour of the picked colour; its source rebuilt.
    bool applyTo(JQ::DataColorParaBase* record);
    void setSampleBox(CpColorSampleBox* samples);

    const JQ::ColorSpec& picked() const { return picked_; }
    // A 16-bit value as the preference's value format shows it: 1 "high.low", 2 the high byte,
    // else the value.
    static QString valueText(int32_t value, int32_t format);

    QComboBox& colorSpaceCombo() { return *space_; }
    CcGrPickerView& strip() { return *strip_; }
    CcEditCtrl& valueEdit(int channel) { return *edits_[static_cast<size_t>(channel)]; }
    CcCmdButton& reloadButton() { return *reload_; }
    CcCmdButton& addButton() { return *add_; }

    // The page's notification (dialog id, code); without one a pick writes the panel itself
    // and the reload takes the panel's colours.
    std::function<void(int, int)> onPageNotify;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void rebuildStrip();
    void takePicked();
    void notify(int code);

    JQ::CCommandPanel& model_;
    QComboBox* space_;
    QWidget* swatch_;
    CcGrPickerView* strip_;
    std::array<CcEditCtrl*, 3> edits_{};
    CcCmdButton* reload_;
    CcCmdButton* add_;
    JQ::ColorSpec colorA_;
    JQ::ColorSpec colorB_;
    JQ::ColorSpec picked_;
    CpColorSampleBox* samples_ = nullptr;
    bool busy_ = false;
};

QWidget* makeColorGrPickPage(JQ::CCommandPanel& model, QWidget* parent);
