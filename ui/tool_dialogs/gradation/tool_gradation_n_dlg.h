#pragma once
// The multi-colour gradation dialog (template 373): a linear gradation through any number of
// colours at an angle, edited on a stop bar whose markers are dragged, clicked, added and
// deleted.

#include "ui/tool_dialogs/gradation/gradation_dialog.h"

class ToolGradationNDlg : public GradationDialog {
  public:
    static constexpr int32_t kTemplateId = 373;
    enum : int {
        kIdStopBar = 3386,
        kIdAngleLabel = 3959,
        kIdAngleEdit = 3960,
        kIdAngleSlider = 3961,
        kIdReverse = 3957,
        kIdShiftToStart = 3962,
        kIdShiftToEnd = 3963,
        kIdSpaceEvenly = 3964,
        kIdRegister = 3958,
        kIdStopMenu = 299,
        kIdDeleteStop = 3610,
    };
    static constexpr int32_t kAngleLimit = 179;

    explicit ToolGradationNDlg(QWidget* parent = nullptr);

    void applyAngle();
    // The marker under a point (-1 for none), and the stop-bar position of an x.
    int hitMarker(int x, int y);
    int32_t barPosition(int x) const;
    // The centre x of a stop's marker in the dialog.
    int markerCentre(int32_t position) const;
    void dragMarker(int x);
    void addStop(int x);
    void deleteStop();
    void reverseColours();
    void shiftColours(bool towardsStart);
    void spaceEvenly();
    void restoreDefaults();
    int markerUnderPointer() const { return hover_; }

  protected:
    bool OnInitDialog() override;
    int32_t familyType() const override { return 2; }
    int paletteRows() const override { return 5; }
    std::vector<JQ::GradationStop> defaultStops() const override;
    std::vector<int> swatchIds() const override { return {}; }
    void applyFamily() override { applyAngle(); }
    void sliderValue(uint32_t id, int32_t value) override;
    void paintExtras(QPainter& painter) override;
    bool extraPress(QPoint at) override;
    bool extraRelease(QPoint at) override;
    bool extraRightRelease(QPoint at) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    enum class Drag { none, pressed, moved };
    void angleChanged();
    void paintStopBar(QPainter& painter, const QWidget& bar) const;
    void refresh();
    QRect markerStrip() const;

    int hover_ = -1;
    Drag drag_ = Drag::none;
    JQ::GradationStop pressedStop_;
};
