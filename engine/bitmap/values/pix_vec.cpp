/*
 * Stores the channel values of a pixel, the first four inline and the rest in an overflow array,
 * so pixels of up to four planes need no overflow entries.
 */
#include "engine/bitmap/values/pix_vec.h"

namespace JQ {

PixVec::PixVec(Reserve r) {
    // Reserve{6} makes room for two overflow values; up to four fit inline.
    if (r.n >= 5) overflow = Array<uint16_t>(r.n - kInline, 16);
}

PixVec::PixVec(const FColor16& c) {
    add(c.red);
    add(c.green);
    add(c.blue);
}

PixVec& PixVec::operator=(const PixVec& other) {
    if (this == &other) return *this;
    overflow = other.overflow;  // an empty source keeps the block, empty
    inlineCount = other.inlineCount;
    for (int i = 0; i < kInline; ++i) inlineValues[i] = other.inlineValues[i];
    return *this;
}

// On an empty vector the sixth value returns 1, its overflow index, not 5.
int32_t PixVec::add(uint16_t v) {
    if (inlineCount < kInline) {
        inlineValues[inlineCount] = v;
        return inlineCount++;
    }
    return overflow.add(v);
}

void PixVec::append(int32_t n, uint16_t v) {
    for (int32_t i = 0; i < n; ++i) add(v);
}

// Compares by overall index, so three inline values plus one in the overflow equal the same four
// held inline.
bool operator==(const PixVec& a, const PixVec& b) {
    if (a.size() != b.size()) return false;
    for (int32_t i = 0; i < a.size(); ++i) {
        if (a.get(i) != b.get(i)) return false;
    }
    return true;
}

}  // namespace JQ
