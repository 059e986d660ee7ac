#pragma once
// The lighting command with its dialog: the landed CFilterLighting (its static record is the
// dialog's current one) plus the dialog part that keeps the dialog's position and the lamp
// block under template 300. Blocks from the store or the recorder keep the template lamp and
// every lamp within the dialog's ranges, or are refused.

#include <memory>
#include <span>

#include "filters/run/cfilter_dialog.h"
#include "filters/solid/scene/lighting_command.h"

class LightingDialogCommand : public CFilterLighting, public CFilterDialog {
  public:
    LightingDialogCommand();

    bool runsFromMenu() const override { return true; }
    // The work area; without the program's engine, the picture being filtered.
    void setTarget(UZudPinsel* pinsel) override;
    int runModal() override;
    // Null takes the preview back; a LightingParams starts its engine.
    void apply(const void* record) override;
    void applyLast() override { apply(&staticRecord()); }

    int32_t paramSize() override { return CFilterLighting::paramSize(); }
    int32_t paramSize() const override { return CFilterLighting::paramSize(); }
    bool loadParams(const uint8_t* blob, int32_t size) override;
    bool loadParams(std::span<const uint8_t> blob) override;
    bool saveParams(uint8_t* blob, int32_t size) override;
    void saveParams(std::span<uint8_t> blob) const override { CFilterLighting::saveParams(blob); }
};

// A lamp block the dialog can show: its template lamp and every lamp in range. False, the
// record unchanged, otherwise.
bool loadLightingDialogBlock(LightingParams& record, std::span<const uint8_t> blob);

// Registers the command with its dialog under the Filter-menu id.
void registerLightingDialogCommand();
