#pragma once
// The base of the filter parameter dialogs: the controls edit the command's current record, the
// picture previews it while the user edits, reset brings back the defaults, OK runs the filter
// and Cancel takes the preview back.
//
// Protocol, shared by every dialog:
// - An edit's change (the user's typing and the dialog's own texts alike) clamps the text into
//   its field; typing also moves the slider and previews. A slider mirrors its position into the
//   edit while it moves (no preview) and previews when a drag or track click ends, or at once for
//   a key step. Check boxes store their state and preview.
// - previewIfChanged compares the compared fields with the last-previewed record (one per dialog
//   class, so it outlives the window) and applies the current record when they differ and the
//   preview is on.
// - Preview 3009 switched on always previews once; switched off takes the preview back.
// - Reset 3010 writes the defaults and previews them once when the preview is on.
// - OK applies the current record unless the preview already shows it; Cancel applies null.
// - At close the command's dialog part keeps the position and, after OK where the family table
//   says so, the record.

#include <QDialog>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/controls/control_notify.h"
#include "ui/filter_dialogs/base/filter_dialog_layout.h"
#include "ui/filter_dialogs/base/filter_fields.h"
#include "ui/filter_dialogs/base/filter_slider_gesture.h"

class CFilterDialog;
class DialogDataList;
class FCustomSimpleSlider;
class QCheckBox;
class QLineEdit;

// What a dialog class gives its base: its template and its record's description.
struct FilterDialogTable {
    FilterDialogLayout layout;
    FilterRecordTable record;
    // Its close handling keeps neither position nor record (it still opens at a kept position).
    bool keepsNothingAtClose = false;
};

// The store the dialogs keep positions and records in: the one set here, else the
// application's. Tests and the probe set their own (null: the application's again).
void setFilterDialogStore(DialogDataList* store);
DialogDataList* filterDialogStore();
// The window a command's dialog opens over: the one set here, else the active window.
void setFilterDialogOwner(QWidget* owner);
QWidget* filterDialogOwner();

// Told of each record a dialog applies (empty: the preview taken back), before the command gets
// it; for checks that follow a dialog from outside. Null: nobody.
using FilterApplyObserver = void (*)(std::span<const int32_t> record);
void setFilterApplyObserver(FilterApplyObserver observer);

class FilterParamDialog : public QDialog, public platform::NotifyReceiver {
  public:
    static constexpr int kPreviewId = 3009;
    static constexpr int kResetId = 3010;

    // `record` is the command's current record and `lastPreviewed` the dialog class's; both
    // have the sheet's size and outlive the dialog.
    FilterParamDialog(CFilterDialog& command, const FilterDialogTable& sheet,
                      std::span<int32_t> record, std::span<int32_t> lastPreviewed,
                      QWidget* parent = nullptr);

    // Shows the dialog modally: 1 after OK, 2 after Cancel.
    int runDialog();

    bool previewOn() const { return previewOn_; }
    std::span<const int32_t> record() const { return record_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    void accept() override { onOk(); }
    void reject() override { onCancel(); }
    void done(int result) override;
    void setVisible(bool visible) override;

  protected:
    // Once the controls exist and hold the record; a dialog's own state (enabling) goes here.
    virtual void onInitDialog() {}
    // After any field changed from a control, before the preview; for a dialog's specials.
    virtual void onFieldChanged(const FilterField& /*field*/) {}
    // Which controls are enabled, from the record: at opening, after each change and reset.
    virtual void updateEnabling() {}
    // After a radio button or list entry chose a value and its preview ran.
    virtual void afterChoice(const FilterField& /*field*/) {}

    // The edit's text as the dialog writes it; its change handler runs even when the text is
    // the same, as the platform's change notification does.
    void setItemText(int id, std::string_view text);
    void setItemInt(int id, int32_t value);
    void setItemFloat(int id, float value);
    // Virtual for the dialogs whose preview waits for a timer.
    virtual void previewIfChanged();
    // Every control from the record (edits through their change handlers).
    void refreshControls();

    CFilterDialog& command() { return command_; }
    std::span<int32_t> currentRecord() { return record_; }
    const FilterDialogTable& sheet() const { return sheet_; }

    // The command's apply with the current record, or with null; the apply observer is told.
    void applyRecord(bool withRecord);

  private:
    void onEditChanged(const FilterField& field);
    void onSlider(const FilterField& field, const platform::SliderNotify& record);
    void onCheck(const FilterField& field);
    // A radio button or list entry chose the value.
    void onChoice(const FilterField& field, int32_t value);
    void onPreviewToggled(bool on);
    void onReset();
    void onOk();
    void onCancel();
    void setSlider(const FilterField& field);
    void wireControls();
    const FilterField* fieldOfControl(int id) const;
    const FilterField* fieldOfSlider(int id) const;

    CFilterDialog& command_;
    const FilterDialogTable& sheet_;
    std::span<int32_t> record_;
    std::span<int32_t> last_;
    bool storesOnOk_ = true;
    bool previewOn_ = false;
    // 1 while a slider's move is mirrored into its edit, 2 while the end of a drag is.
    int syncing_ = 0;
    FilterSliderGesture sliderGesture_;
    bool placed_ = false;
};
