#pragma once
// The marker that closes a node's pixel record. Level-1 archives expect an optional block after
// it, so they get an empty one.

#include <cstdint>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

inline constexpr int32_t kRecordEnd = 99999999;
inline constexpr int32_t kRecordBlockFollows = 99999998;

inline void writeRecordEnd(ARCBase& arc) {
    if (arc.formatLevel == 1) {
        arc.writeInt(kRecordBlockFollows);
        arc.writeInt(0);
    } else {
        arc.writeInt(kRecordEnd);
    }
}

}  // namespace JQ
