#pragma once
// The tone-curve and levels window (template 162) over a tone-curve command: levels or a free
// curve per channel of the RGB, grey and CMYK models, previewed on the picture 400 ms after the
// last change (on the control clock), saved to and loaded from ".YTC" files.
//
// The window edits the command's state; the command makes the filter and runs the preview. The
// window's own copy of what it last handed over decides whether a rebuilt table is new.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "filters/tone_curve/uzud_tone_curve_dlg.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/control_notify.h"
#include "ui/dialogs/zud_dialog.h"

class GammaCurveWnd;
class FCustomSimpleSlider;
class FCustomColorSlider;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// Asks for a tone-curve file to load (save false) or to save; an empty name cancels. Tests
// install their own; by default the common file dialog asks.
using ToneCurveFileAsker = std::function<QString(QWidget* owner, bool save)>;
void setToneCurveFileAsker(ToneCurveFileAsker asker);

class ToneCurveDlg : public CZudDialog, public platform::NotifyReceiver {
  public:
    static constexpr int kPreviewDelayMs = 400;
    static constexpr int kMaxFileBytes = 4 << 20;  // far beyond any state the program writes

    explicit ToneCurveDlg(UZudToneCurveDlg& command, QWidget* parent = nullptr);
    ~ToneCurveDlg() override;

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

    // What the preview machinery holds, for tests and the running program's checks.
    bool previewApplied() const { return applied_; }
    bool previewPending() const { return previewTimer_.isActive(); }

    // The file operations behind "読込(&L)..." and "保存(&S)..." with a name given.
    bool loadFile(const QString& path);
    bool saveFile(const QString& path);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

  private:
    ToneCurveState& state() { return command_.state; }
    void buildControls();
    void fillModelCombo();
    void fillCurveCombo();
    void loadCurveIntoWindow();
    void loadLevelsIntoControls();
    void showEditMode();
    void setEditMode(int32_t mode);
    void levelsChanged();
    void onLevelEdited(int id);
    void onGammaFinished();
    void onInputSlider(const platform::SliderNotify& record);
    void onOutputSlider(const platform::SliderNotify& record);
    void onModelChosen(int index);
    void onCurveChosen(int index);
    void onPreviewToggled(bool on);
    void onAutomatic();
    void onReset();
    void onLoad();
    void onSave();

    void schedulePreview();
    void onPreviewTimer();
    // The curve window's tables in 16-bit units, levels curves at gamma 1.00 as exact ramps.
    void rebuildTables();
    void applyTables(bool withTables);
    void refreshHistograms();
    void refreshAll();

    UZudToneCurveDlg& command_;
    GammaCurveWnd* curve_ = nullptr;
    FCustomSimpleSlider* inputSlider_ = nullptr;
    FCustomColorSlider* outputSlider_ = nullptr;
    QRadioButton* levelsRadio_ = nullptr;
    QRadioButton* curveRadio_ = nullptr;
    QToolButton* pointsButton_ = nullptr;
    QToolButton* freehandButton_ = nullptr;
    QPushButton* smoothButton_ = nullptr;
    QComboBox* modelCombo_ = nullptr;
    QComboBox* curveCombo_ = nullptr;
    QLineEdit* gammaEdit_ = nullptr;
    std::array<QLineEdit*, 4> levelEdits_{};     // input black, input white, output black, white
    std::array<QLineEdit*, 2> positionEdits_{};  // input and output under the mouse
    QCheckBox* previewBox_ = nullptr;

    int32_t lastCurveMode_ = toneEditPoints;
    std::vector<int32_t> lastApplied_;  // all -1 when nothing is applied
    bool applied_ = false;
    bool dirty_ = false;
    bool restorePending_ = false;
    bool previewAtSchedule_ = false;
    bool updating_ = false;  // the window writes its own controls: edit handlers stay quiet
    platform::ControlTimer previewTimer_;
};

// Runs the window over the command; true after OK.
bool runToneCurveDialog(UZudToneCurveDlg& command, QWidget* parent);
