#pragma once
// The new-document dialog's parameter block: the 80 bytes the dialog-data store keeps for the
// dialog between uses and a recorder step carries. Little-endian, field by field: width,
// height, width unit, height unit, resolution, image type, size preset, background (int32
// each), the white flag (one byte, three ignored), then the colour's 44 bytes. A block of any
// other size, or with a value the dialog's controls cannot hold (sizes 1 to 15000 pixels,
// resolution 1 to 2880, a unit, type, size row or background that is not in its list), is
// refused and leaves the settings as they were.

#include <cstdint>
#include <span>

#include "app/env/dialog_data.h"
#include "document/doc_host.h"

inline constexpr int32_t kNewDocDialogId = 149;
inline constexpr int32_t kNewDocParamSize = 80;

class NewDocDialogParams : public DialogParams {
  public:
    explicit NewDocDialogParams(NewDocSettings& settings) : settings_(settings) {}

    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return kNewDocParamSize; }
    // Writes nothing into a block of another size (false).
    bool saveParams(std::span<uint8_t> block) const override;

  private:
    NewDocSettings& settings_;
};
