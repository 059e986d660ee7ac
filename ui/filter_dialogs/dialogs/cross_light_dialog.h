#pragma once
// The cross light dialog: the ray size on a slider spaced finer for short rays, a two-thumb
// threshold slider with an edit per thumb, and the first two drawing colours taken again at each
// opening. A record's brightness may be 0 (the command's start); the dialog raises it to 1.

#include <cstdint>
#include <span>

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<266>::dialogTable();

class FilterCrossLightDlg : public FilterTableDialog<266> {
  public:
    static constexpr bool kTakesDrawingColours = true;
    static constexpr int kThresholdSliderId = 3261;

    FilterCrossLightDlg(CFilterDialog& command, std::span<int32_t> record,
                        QWidget* parent = nullptr);

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void onFieldChanged(const FilterField& field) override;

  private:
    // Thumb 0 (lower) or 1 (upper) from the record.
    void moveThresholdThumb(int thumb);
    void onThresholdTyped(int thumb);
    void writeThreshold(int thumb);
    void onCrossReset();

    bool writing_ = false;
};

// The ray size of a size-slider position and the position a size moves the slider to.
int32_t crossLightSizeOf(int32_t position);
int32_t crossLightPositionOf(int32_t size);
