#pragma once
// The curved-surface dialog: seven modes, each with its own record (CFilterCurve::records()),
// one control group per mode sharing one place beside the schematic 3007, and a line drawing
// of how the current mode bends a grid. The mode in use (`curveMode`, a kind tag) outlives the
// dialog; the last-previewed copies belong to the dialog, so each opening previews every mode
// afresh.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/bitmap/values/fcolor16.h"
#include "filters/surface/curve_command.h"
#include "platform/controls/control_notify.h"
#include "ui/filter_dialogs/base/filter_slider_gesture.h"

class CFilterDialog;

class FilterCurveDlg : public QDialog, public platform::NotifyReceiver {
  public:
    static constexpr int32_t kTemplate = 231;
    static constexpr int kSchematicId = 3007;
    static constexpr int kPreviewId = 3009;
    static constexpr int kResetId = 3010;

    // How a field of a mode's record is shown.
    enum class FieldKind : uint8_t { Number, Radio, List, Check };
    struct Field {
        int32_t mode;  // kCurveSphere..kCurveRaster
        int index;     // in the record, after the tag at 0
        FieldKind kind;
        int control;  // the edit, the first radio, the list or the check box
        int slider;   // 0: none
        int spin;     // 0: none
        int32_t minimum, maximum;
        int maxLength;  // edits only
    };

    // `command` previews a mode's record (CurveRecord fields) or takes the preview back (null).
    explicit FilterCurveDlg(CFilterDialog& command, QWidget* parent = nullptr);

    // The drawing colours at opening: the raster record takes them once the dialog is set up.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third);
    // Shows the dialog modally: 1 after OK, 2 after Cancel.
    int runDialog();

    // The kind tag of the mode in use (3000 at program start).
    static int32_t curveMode();
    // Chooses the mode as its radio button does: nothing when it is current already.
    void selectMode(int32_t tag);

    bool modeReady() const { return modeReady_; }
    bool initialising() const { return initialising_; }
    bool notifyIdle() const { return notifyIdle_; }
    bool previewOn() const { return previewOn_; }
    // The schematic as last drawn (null before the dialog is set up or after it closed).
    const QImage& schematic() const { return schematic_; }
    void drawSchematic();

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    void accept() override;
    void reject() override;
    void done(int result) override;
    void setVisible(bool visible) override;

  private:
    CurveRecord& current();
    void onInitDialog();
    void placeGroups();
    void loadControls(int32_t mode);
    void enableRaster();
    void previewMode();
    void applyRecord(bool withRecord);
    void onEditChanged(const Field& field);
    void onValueFromControl(const Field& field, int32_t value);
    void onRasterWave(const Field& field);
    void onPreviewToggled(bool on);
    void onReset();
    void setEditValue(const Field& field, int32_t value);
    void setSliderValue(const Field& field, int32_t value);
    void setSpinValue(const Field& field, int32_t value);
    void wireControls();
    void selectModeFrom(int32_t tag, bool force);

    CFilterDialog& command_;
    std::array<CurveRecord, 7> lastPreviewed_;
    std::array<JQ::FColor16, 3> colours_;
    bool previewOn_ = false;
    bool modeReady_ = true;
    bool initialising_ = true;
    // False while a slider's or spin's notification writes its value into the edit: the echo
    // neither moves the spin nor previews.
    bool notifyIdle_ = true;
    FilterSliderGesture sliderGesture_;
    bool placed_ = false;
    QImage schematic_;
    std::vector<QPoint> points_;
};
