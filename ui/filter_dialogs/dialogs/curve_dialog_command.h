#pragma once
// The curved-surface command with its dialog: the landed CFilterCurve (one record per mode, the
// current mode's is the parameter block) plus the dialog part that keeps the dialog's position
// and the current mode's record under template 231. A restored record also selects its mode.

#include <memory>
#include <span>

#include "filters/run/cfilter_dialog.h"
#include "filters/surface/curve_command.h"

class CurveDialogCommand : public CFilterCurve, public CFilterDialog {
  public:
    CurveDialogCommand();

    bool runsFromMenu() const override { return true; }
    // Kept for the dialog, which gives them to the raster record at each opening.
    void setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                   const JQ::FColor16& third) override;
    int runModal() override;
    // Null takes the preview back; a mode's record (CurveRecord fields) starts its engine.
    void apply(const void* record) override;
    void applyLast() override;

    int32_t paramSize() override { return CFilterCurve::paramSize(); }
    int32_t paramSize() const override { return CFilterCurve::paramSize(); }
    bool loadParams(const uint8_t* blob, int32_t size) override;
    bool loadParams(std::span<const uint8_t> blob) override {
        return CFilterCurve::loadParams(blob);
    }
    // False for a null buffer or a size other than the current mode's.
    bool saveParams(uint8_t* blob, int32_t size) override;
    void saveParams(std::span<uint8_t> blob) const override { CFilterCurve::saveParams(blob); }

  private:
    JQ::FColor16 colours_[3];
};

// Registers the command with its dialog under the Filter-menu id.
void registerCurveDialogCommand();
