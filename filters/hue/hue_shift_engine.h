#pragma once
// The FilterHLS of a hue-shift record. Values beyond the dialog's ranges (blocks from files and
// recordings) are held to them before the x 100 and x 65535 scaling, which is done in 64 bits.

#include <memory>

#include "engine/filter/point/point_filters.h"
#include "filters/hue/hue_records.h"

// mode 0 shifts every hue by the record's; mode 1 gives every pixel the record's hue.
std::unique_ptr<JQ::Pinsel::FilterHLS> hueShiftEngine(const HueShiftParams& record, int32_t mode);
