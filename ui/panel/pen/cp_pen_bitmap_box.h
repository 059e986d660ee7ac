#pragma once
// The pen page of the bitmap brush: its presets in a six-column grid, the step, the rotation
// flag and the two swing amplitudes. Picking a preset copies its image and values into the
// tool's brush. New presets come from pen sample files or from the document's selection.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/controls/control_notify.h"
#include "ui/panel/pen/cc_brush_list.h"

class CcEditCtrl;
class FCustomSimpleSlider2;
class QCheckBox;
class QLabel;
class QScrollBar;
class PenPageHost;

namespace JQ {
class ArrayBrushParaBase;
class DataBrushParaBase;
class FBitmap;
}  // namespace JQ

// Where the page finds the selected pixels: whether there are any, and a plain copy of them
// (the document unchanged, no undo record). The program's answers the painting engine's.
struct PenSelectionSource {
    std::function<bool()> hasSelection;
    std::function<std::unique_ptr<JQ::FBitmap>()> copySelection;
};
PenSelectionSource programSelectionSource();

class CpPenBitmapBox : public QWidget, public platform::NotifyReceiver, public PenMenuOwner {
  public:
    static constexpr int kDialogId = 636;
    static constexpr int kGridId = 2790, kScrollBarId = 2792;
    static constexpr int kStepSliderId = 2799, kStepEditId = 2802, kRotateId = 2803;
    static constexpr int kHeightSliderId = 2807, kHeightValueId = 2809;
    static constexpr int kWidthSliderId = 2815, kWidthValueId = 2817;

    explicit CpPenBitmapBox(QWidget* parent);
    int helpContext() const { return 0x20000 + kDialogId; }
    void setHost(PenPageHost* host) { host_ = host; }
    void setSelectionSource(PenSelectionSource source) { selection_ = std::move(source); }

    void attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list);
    // The current preset's image (a full copy) and values into the tool's brush; a preset
    // without an image leaves the brush's image as it is.
    void syncToolBrush();
    // Appends a preset made from the selection (step 25, no rotation); nothing without a
    // selection or when the image cannot be built. The tool's brush and the grid's current
    // preset and scroll stay.
    bool registerSelection();

    CcPresetGrid* grid() const { return grid_; }
    JQ::DataBrushParaBase* toolBrush() const { return brush_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    void runPenCommand(int id) override;
    bool penCommandEnabled(int id) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void onPicked();
    void showValues(const JQ::DataBrushParaBase& p);
    void onStepEdit();
    void onRotateClicked(bool checked);
    void reinstall();

    CcBitmapList* grid_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    FCustomSimpleSlider2* stepSlider_ = nullptr;
    CcEditCtrl* stepEdit_ = nullptr;
    QCheckBox* rotate_ = nullptr;
    QLabel* heightValue_ = nullptr;
    FCustomSimpleSlider2* heightSlider_ = nullptr;
    QLabel* widthValue_ = nullptr;
    FCustomSimpleSlider2* widthSlider_ = nullptr;
    JQ::DataBrushParaBase* brush_ = nullptr;
    PenPageHost* host_ = nullptr;
    PenSelectionSource selection_ = programSelectionSource();
    bool updating_ = false;
};
