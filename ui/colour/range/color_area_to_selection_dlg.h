#pragma once
// "指定色域選択" (template 164): selects where the picture's colour lies within a range around a
// colour picked from the image, around one of six hues, or in a brightness band; the result
// replaces the selection, adds to it or subtracts from it. "適用(&A)" selects at once and
// leaves the window open; OK keeps the settings for the command to run.

#include <functional>

#include "app/dialog_params/color_area_to_selection_params.h"
#include "ui/colour/base/colour_filter_window.h"
#include "ui/dialogs/zud_dialog.h"

class ColourSwatch;
class FCATSColorComboBox;
class QRadioButton;
class ScreenColourPicker;

class ColorAreaToSelectionDlg : public CZudDialog {
  public:
    static constexpr int kTemplate = ColorAreaToSelectionParams::kTemplateId;
    enum ControlId : int {
        idApply = 3,
        idKind = 1720,
        idTolerance = 1721,
        idToleranceEdit = 1722,
        idSwatch = 1723,
        idPreview = 2858,  // kept hidden: nothing reads it
        idModeNew = 2859,
        idModeAdd = 2860,
        idModeSubtract = 2861,
    };
    // Runs the selection of a record (the view's action).
    using SelectRun = std::function<void(const ColorAreaToSelectionParams&)>;

    ColorAreaToSelectionDlg(ColorAreaToSelectionParams& params, SelectRun select,
                            QWidget* parent = nullptr);
    ~ColorAreaToSelectionDlg() override;

    const ColorAreaToSelectionParams& working() const { return working_; }
    ScreenColourPicker& picker() { return *picker_; }
    // The swatch's colour: the working colour's RGB high bytes, 0x00BBGGRR.
    static uint32_t swatchColour(const ColorSpec& colour);
    // Whether a record names a kind, tolerance and mode the action knows (else it builds none).
    static bool selectable(const ColorAreaToSelectionParams& params);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

  private:
    void buildControls();
    void onKind(int kind);
    void onPicked(const ColorSpec& colour);

    ColorAreaToSelectionParams& saved_;
    ColorAreaToSelectionParams working_;
    SelectRun select_;
    FCATSColorComboBox* kind_ = nullptr;
    ColourValueRow tolerance_;
    ColourSwatch* swatch_ = nullptr;
    QRadioButton* modes_[3] = {};
    ScreenColourPicker* picker_ = nullptr;
    bool updating_ = false;
};
