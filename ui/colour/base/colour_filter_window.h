#pragma once
// The frame the colour windows of the Filter menu share: OK, Cancel, the preview box and
// "初期設定", value rows of a slider with its edit, and the preview timer (timer 1: 300 ms after
// the last change, on the control clock). A derived window keeps the three copies of its record
// and decides in previewTick what to hand its command.

#include <QString>
#include <functional>

#include "platform/controls/control_clock.h"
#include "ui/dialogs/zud_dialog.h"

class CFilterDialog;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;

// A slider and the edit that shows its value.
struct ColourValueRow {
    QSlider* slider = nullptr;
    QLineEdit* edit = nullptr;
};

class ColourFilterWindow : public CZudDialog {
  public:
    static constexpr int kPreviewDelayMs = 300;

    bool previewPending() const { return previewTimer_.isActive(); }
    // A confirmed close also stores the command's block when its remember flag is set.
    void done(int result) override;

  protected:
    ColourFilterWindow(int32_t templateId, CFilterDialog& command, const QString& caption,
                       QWidget* parent);

    // A value changed: timer 1 starts again when the preview is on, else it stays off.
    void valueChanged();
    // The preview box toggled or the record reset: timer 1 starts whatever the box says, so
    // that switching the preview off takes the preview back.
    void restartPreview();
    virtual bool previewOn() const = 0;
    // Timer 1 fired (it is stopped before this runs).
    virtual void previewTick() = 0;
    // The command's apply with the record (null: the preview taken back), under the wait cursor.
    void applyRecord(const void* record);

    // The buttons along the bottom edge at y; the preview box left of them.
    void addButtons(int y, int previewId, int resetId);
    // A labelled row at (x, y): slider of the range (line step 1, page step 10) and an edit of
    // maxChars characters. onSlider gets the position while dragging and at the end; the end of
    // a drag gives the edit the focus with its text selected. onEdit gets the edit's text.
    ColourValueRow addValueRow(const char* label, int x, int y, int sliderId, int editId, int low,
                               int high, int maxChars, std::function<void(int)> onSlider,
                               std::function<void(const QString&)> onEdit);
    // Writes the value into the row as "%d" and moves the slider, without notifications;
    // typed: the value came from the edit, which is rewritten only when it was clamped.
    void showValue(const ColourValueRow& row, int value, bool typed = false);
    // Whether the window itself is writing its controls (their handlers then stay quiet).
    bool updating() const { return updating_; }
    void setUpdating(bool on) { updating_ = on; }
    // Whether "初期設定" holds the focus (its full reset needs it).
    bool resetHasFocus() const;

    // OK and Cancel set the command's OK flag.
    void OnOK() override;
    void OnCancel() override;
    void stopPreviewTimer() { previewTimer_.stop(); }

    CFilterDialog& command_;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QCheckBox* previewBox_ = nullptr;

  private:
    bool updating_ = false;
    platform::ControlTimer previewTimer_;
};

// The integer an edit holds (leading sign and digits; anything else reads as 0), clamped.
int colourEditValue(const QString& text, int low, int high);
