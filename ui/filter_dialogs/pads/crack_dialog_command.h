#pragma once
// The crack command with its dialog: the landed CFilterCrack (its static record, 8 + 8n bytes
// with no tag, is the parameter block) plus the dialog part that keeps the dialog's position and
// the block under template 364. Blocks from the store and the recorder pass the dialog's range
// checks: degree 1..100, transparent 0 or 1, 1..16 points of 0..100 each.

#include <array>
#include <span>

#include "filters/run/cfilter_dialog.h"
#include "filters/third/commands/filter_crack_command.h"

class CrackDialogCommand : public CFilterCrack, public CFilterDialog {
  public:
    CrackDialogCommand();

    bool runsFromMenu() const override { return true; }
    int runModal() override;
    // Null takes the preview back; a record (tag, degree, transparent) runs with the points of
    // the static record.
    void apply(const void* record) override;
    void applyLast() override { CFilterCrack::applyLast(); }

    int32_t paramSize() override { return CFilterCrack::paramSize(); }
    int32_t paramSize() const override { return CFilterCrack::paramSize(); }
    bool loadParams(const uint8_t* blob, int32_t size) override;
    bool loadParams(std::span<const uint8_t> blob) override;
    bool saveParams(uint8_t* blob, int32_t size) override {
        return CFilterCrack::saveParams(blob, size);
    }
    void saveParams(std::span<uint8_t> blob) const override { CFilterCrack::saveParams(blob); }
};

// Whether a block is one the dialog takes (sizes and ranges as above).
bool crackBlockInRange(std::span<const uint8_t> blob);
// Registers the command with its dialog under the Filter-menu id.
void registerCrackDialogCommand();
