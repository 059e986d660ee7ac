#pragma once
// The emboss and shading dialogs: a direction pad (a disc with ticks and a needle, drawn over
// a hidden static's rectangle) and a preview that waits 250 ms on the control clock, so a run
// of edits previews once. The pad's direction has no other control.

#include <QRect>

#include "platform/controls/control_clock.h"
#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<254>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<253>::dialogTable();

// Pointer to direction over a pad centred at (cx, cy): t = atan2(cy - py, cx - px) in degrees,
// 0..360 (0: the pointer left of the centre, 90: above).
// Emboss: eight directions clockwise from up, the nearest multiple of 45 degrees.
int32_t embossPointToDirection(int cx, int cy, int px, int py);
// Shading: the quadrant, 0 upper left, 1 upper right, 2 lower right, 3 lower left.
int32_t shadingPointToDirection(int cx, int cy, int px, int py);

// The pad and the timed preview; the direction is record field 1 (emboss) or 3 (shading).
class FilterDirectionPadDialog : public FilterParamDialog {
  public:
    static constexpr int kPreviewDelayMs = 250;

    bool previewPending() const { return timer_.isActive(); }
    bool dragging() const { return dragging_; }

  protected:
    FilterDirectionPadDialog(CFilterDialog& command, const FilterDialogTable& sheet,
                             std::span<int32_t> record, std::span<int32_t> lastPreviewed, int padId,
                             size_t directionField, QWidget* parent);

    // Starts the timer unless the record is the last previewed, a timer is pending, the
    // preview is off or the pad is being dragged.
    void previewIfChanged() override;
    void updateEnabling() override { update(padRect_); }
    void done(int result) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    virtual int32_t pointToDirection(int px, int py) const = 0;
    // Where the needle points, degrees clockwise from up.
    virtual double needleDegrees() const = 0;
    // Where the ticks are: count and the first's angle, evenly spaced.
    virtual int tickCount() const = 0;
    virtual double firstTickDegrees() const = 0;

    QPoint padCentre() const { return padRect_.center(); }

  private:
    void fire();
    void setDirectionAt(QPoint at);

    std::span<int32_t> last_;
    size_t directionField_;
    QRect padRect_;
    bool dragging_ = false;
    platform::ControlTimer timer_;
};

class FilterEmbossDlg : public FilterDirectionPadDialog {
  public:
    static constexpr int32_t kTemplate = 254;
    static const FilterDialogTable& dialogTable() { return FilterTableDialog<254>::dialogTable(); }
    static std::span<int32_t> lastPreviewed() { return FilterTableDialog<254>::lastPreviewed(); }

    FilterEmbossDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr)
        : FilterDirectionPadDialog(command, dialogTable(), record, lastPreviewed(), 3208, 1,
                                   parent) {}

  protected:
    int32_t pointToDirection(int px, int py) const override;
    double needleDegrees() const override;
    int tickCount() const override { return 8; }
    double firstTickDegrees() const override { return 0.0; }
};

class FilterLightAndShadowDlg : public FilterDirectionPadDialog {
  public:
    static constexpr int32_t kTemplate = 253;
    static const FilterDialogTable& dialogTable() { return FilterTableDialog<253>::dialogTable(); }
    static std::span<int32_t> lastPreviewed() { return FilterTableDialog<253>::lastPreviewed(); }

    FilterLightAndShadowDlg(CFilterDialog& command, std::span<int32_t> record,
                            QWidget* parent = nullptr)
        : FilterDirectionPadDialog(command, dialogTable(), record, lastPreviewed(), 3196, 3,
                                   parent) {}

  protected:
    int32_t pointToDirection(int px, int py) const override;
    double needleDegrees() const override;
    int tickCount() const override { return 4; }
    double firstTickDegrees() const override { return 45.0; }
};
