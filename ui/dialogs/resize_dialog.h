#pragma once
// The resizable form of the dialog base: the same remembered position and parameter block,
// and child controls that follow the dialog's edges by anchors. The dialog never becomes
// smaller than its size at creation.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/dialogs/zud_dialog.h"

// Anchor flags, combined by OR. Per axis: both flags stretch the control, only the far one
// (right, bottom) moves it, the near one alone or none leaves it in place.
enum ResizeAnchor : int {
    anchorLeft = 1,
    anchorRight = 2,
    anchorTop = 4,
    anchorBottom = 8,
};

// One anchored control; the dialog does not own the control.
struct FResizeDialogData {
    int flags = 0;
    QPointer<QWidget> control;  // null once the control is gone: skipped by the layout
};

class FResizeDialog : public CZudDialog {
  public:
    explicit FResizeDialog(int32_t templateId, QWidget* parent = nullptr);

    // Anchors the dialog's child with the control id; false when there is no such child or it
    // is anchored already (nothing changes then).
    bool addAnchor(int controlId, int flags);
    void resetSizes();

    const std::vector<FResizeDialogData>& anchors() const { return anchors_; }
    QSize minimumTrackSize() const { return {minWidth_, minHeight_}; }

  protected:
    void OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<FResizeDialogData> anchors_;
    int minWidth_ = 0, minHeight_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
};
