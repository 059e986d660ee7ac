#pragma once
// What the gradient page and the tone gradation page share: four latching direction buttons
// (exactly one pressed), the preview, the middle in percent as an edit with a spin, the style,
// distortion and repeat lists and the add button. Colour A and colour B are the two ends; the
// preview gets them in drawing order, the record gets A first and the direction as its reverse
// flag.

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <span>

#include "platform/controls/control_notify.h"
#include "tools/params/color_tone_block.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/spin_custom.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/colour_help.h"
#include "ui/panel/colour/pages/gradient_preview.h"

class GradientPageBase : public QWidget, public platform::NotifyReceiver, public ColourHelpPage {
  public:
    // Control ids and places of one page.
    struct Layout {
        int dialogId;
        int firstButtonId;
        int previewId;
        QRect preview;
        int middleLabelId, middleEditId, middleSpinId;
        QRect middleLabel, middleEdit, middleSpin;
        int styleLabelId, styleComboId;
        QRect styleLabel, styleCombo;
        int distortionLabelId, distortionComboId;
        QRect distortionLabel, distortionCombo;
        int repeatLabelId, repeatComboId;
        QRect repeatLabel, repeatCombo;
        int addButtonId;
        // Controls answering the help hit test with another control's topic.
        std::span<const colour_help::Alias> helpAliases;
    };

    int dialogId() const { return layout_.dialogId; }
    uint32_t helpHitTest(const QPoint& point) const override;
    // The pressed direction 0..3 (A to B, B to A, A-B-A, B-A-B); -1 with none pressed.
    int direction() const;
    void pressDirection(int index);
    // The middle in percent as the edit holds it, clamped to the spin's range 0..100; text that
    // is no number reads 0.
    int middlePercent() const;
    // The settings of the page as a ramp: mirror and reverse from the direction, the middle,
    // factor 0.75 and the lists' codes.
    JQ::RampSettings ramp() const;
    // Hands the ends in drawing order and the ramp to the preview, then notifies.
    void updatePreview();

    QComboBox& styleCombo() { return *style_; }
    QComboBox& distortionCombo() { return *distortion_; }
    QComboBox& repeatCombo() { return *repeat_; }
    CcEditCtrl& middleEdit() { return *middleEdit_; }
    FCustomSpin& middleSpin() { return *middleSpin_; }
    GradientPreview& preview() { return *preview_; }
    CcCmdButton& directionButton(int index) { return *buttons_[static_cast<size_t>(index)]; }
    CcCmdButton& addButton() { return *add_; }

    const JQ::ColorSpec& colorA() const { return colorA_; }
    const JQ::ColorSpec& colorB() const { return colorB_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

    // The page's notification (its dialog id) after every preview update; the colour box then
    // writes the page into its record. Without one the page writes the panel's record itself.
    std::function<void(int)> onPageNotify;

  protected:
    GradientPageBase(const Layout& layout, QWidget* parent);

    // Takes a record's ends and ramp: the direction of its mirror and reverse flags, the middle
    // x 100 rounded, each list on the first item of the record's code (kept when none has it).
    void showRamp(const JQ::ColorSpec& a, const JQ::ColorSpec& b, const JQ::RampSettings& ramp);
    // Selects the item with that code; false (the selection kept) when none has it.
    static bool selectCode(QComboBox& combo, int code);
    static int codeOf(const QComboBox& combo);
    // Written when the page is not wired to a colour box.
    virtual void applyToPanel() = 0;
    // The add button's click: the page's gradient as a new sample.
    virtual void addSample() = 0;
    virtual int32_t colorSpace() const { return 0; }
    QLabel* addLabel(int id, const char* text, QRect place);

    void mouseReleaseEvent(QMouseEvent* event) override;

    JQ::ColorSpec colorA_;
    JQ::ColorSpec colorB_;
    bool busy_ = false;

  private:
    void middleTyped();

    Layout layout_;
    std::array<CcCmdButton*, 4> buttons_{};
    GradientPreview* preview_;
    CcEditCtrl* middleEdit_;
    FCustomSpin* middleSpin_;
    QComboBox* style_;
    QComboBox* distortion_;
    QComboBox* repeat_;
    CcCmdButton* add_;
};

// The direction buttons' and the add button's pictures: our own.
