#pragma once
// Colours and ramp rows for the ramp and gradient tests.

#include <cstdint>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"

namespace gradtest {

inline JQ::PixVec rgb(uint16_t r, uint16_t g, uint16_t b) {
    return JQ::PixVec(JQ::FColor16(r, g, b, 0xFFFF));
}

inline std::vector<uint16_t> channels(const JQ::PixVec& v) {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < v.size(); ++i) out.push_back(v.get(i));
    return out;
}

// Channel c of every column of a one-row bitmap.
inline std::vector<uint16_t> rampChannel(JQ::FBitmap& ramp, int32_t c) {
    const int32_t count = ramp.getChannelColors().size();
    std::vector<std::vector<uint16_t>> rows(static_cast<size_t>(count),
                                            std::vector<uint16_t>(static_cast<size_t>(ramp.width)));
    std::vector<uint16_t*> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    ramp.getRow({0, 0}, ramp.width, pointers.data());
    return rows[static_cast<size_t>(c)];
}

}  // namespace gradtest
