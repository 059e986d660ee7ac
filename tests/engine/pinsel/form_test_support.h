#pragma once
// A coverage bitmap drawn as text, for the form tests: rows of '#' (full), '.' (none) and '+'
// (partial), each row ending in a newline.

#include <string>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ::Pinsel::formtest {

inline std::string picture(FBitmap& b) {
    std::string s;
    for (int32_t y = 0; y < b.height; ++y) {
        for (int32_t x = 0; x < b.width; ++x) {
            const uint16_t v = b.getPixel({x, y});
            s += v == 0xFFFF ? '#' : (v == 0 ? '.' : '+');
        }
        s += '\n';
    }
    return s;
}

}  // namespace JQ::Pinsel::formtest
