#pragma once
// The stereogram command with its dialog: the landed CFilterStereoview (its record with the
// path is the dialog's current record) plus the dialog part that keeps the dialog's position
// and block under template 301. A block from outside passes the dialog's ranges (period
// 30..400, depth 1..10, marks and mode 0 or 1) before it replaces the record.

#include <memory>
#include <span>

#include "filters/run/cfilter_dialog.h"
#include "filters/third/commands/filter_stereoview_command.h"

class StereoviewDialogCommand : public CFilterStereoview, public CFilterDialog {
  public:
    StereoviewDialogCommand();

    bool runsFromMenu() const override { return true; }
    int runModal() override;
    // Null takes the preview back; the dialog's int fields (tag, period, depth, marks, mode)
    // start the engine with the record's path.
    void apply(const void* record) override;
    void applyLast() override { CFilterStereoview::applyLast(); }

    int32_t paramSize() override { return CFilterStereoview::paramSize(); }
    int32_t paramSize() const override { return CFilterStereoview::paramSize(); }
    bool loadParams(const uint8_t* blob, int32_t size) override;
    bool loadParams(std::span<const uint8_t> blob) override;
    bool saveParams(uint8_t* blob, int32_t size) override {
        return CFilterStereoview::saveParams(blob, size);
    }
    void saveParams(std::span<uint8_t> blob) const override { CFilterStereoview::saveParams(blob); }
};

// Registers the command with its dialog under the Filter-menu id.
void registerStereoviewDialogCommand();
