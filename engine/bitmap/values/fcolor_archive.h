#pragma once
// Archive records of the colour values. A colour value is a fixed 48-byte image: rgb (4 x u16),
// int32 model, u16 grey, cmyk (5 x u16), then 24 bytes in the place of the two names (written as
// zeros; a reader gives the value empty names whatever they hold).
// Readers check every count against the record's limits and what the archive still holds and
// refuse a malformed record with JQ::Err 100005, leaving the target as it was.

#include <cstdint>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {

inline constexpr int32_t kColorValueRecordBytes = 48;
// Most overflow entries a record may claim: far beyond any real channel count.
inline constexpr int32_t kMaxRecordOverflow = 65536;

void writeColorValue(ARCBase& arc, const FColorValue& value);
FColorValue readColorValue(ARCBase& arc);

// FColorList record: int32 inline count (0..4), that many values, int32 overflow count,
// int32 overflow growth step, the overflow values, int32 flag word.
void writeColorList(ARCBase& arc, const FColorList& list);
void readColorList(ARCBase& arc, FColorList& list);

// PixVec record: int32 inline count (0..4), that many u16, int32 overflow count, int32 growth
// step, the overflow u16 values.
void writePixVec(ARCBase& arc, const PixVec& vec);
void readPixVec(ARCBase& arc, PixVec& vec);

}  // namespace JQ
