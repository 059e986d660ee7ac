#pragma once
// What the fill and edge dialogs share: the colour list, the opacity as slider and number kept
// in step, the blend list and the transparency-protect check box, over their settings' fields.

#include <QComboBox>
#include <QLineEdit>
#include <span>

#include "platform/controls/control_notify.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/form/dialog_form.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QCheckBox;

// The blend list's rows in index order, and the colour choices.
std::span<const char* const> paintBlendNames();
std::span<const char* const> paintColourNames();

class PaintSettingsParts {
  public:
    struct Ids {
        int colour, slider, opacity, blend, protect;
    };
    // Builds the controls on the form in the order of the dialog.
    void buildColour(DialogForm& form, int id);
    void buildOpacity(DialogForm& form, int sliderId, int editId);
    void buildBlend(DialogForm& form, int blendId, int protectId);

    // Every list refilled in its order and set to the stored row, the slider and number from
    // the opacity, the check box from the flag.
    void load(int32_t colour, int32_t opacity, int32_t blend, int32_t protect);
    // A slider notification (any but the paint code): the slider's value becomes the opacity.
    bool onSliderNotify(uint32_t id, const platform::NotifyHeader& hdr);

    int32_t opacity() const { return opacity_; }
    int32_t colour() const;
    int32_t blend() const;
    int32_t protect() const;

  private:
    void onOpacityEdited();

    QComboBox* colour_ = nullptr;
    FCustomSimpleSlider* slider_ = nullptr;
    QLineEdit* opacityEdit_ = nullptr;
    QComboBox* blend_ = nullptr;
    QCheckBox* protect_ = nullptr;
    int32_t opacity_ = 100;
};
