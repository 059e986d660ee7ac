#pragma once
// The channel values of one pixel, one 16-bit value per plane in plane order: the first four
// inline, further values in an overflow array (growth 16). Value i is inlineValues[i] while
// i < inlineCount, else overflow[i - inlineCount].

#include <cstdint>

#include "engine/bitmap/values/fcolor16.h"
#include "engine/bitmap/runtime/jq_array.h"

namespace JQ {

class ARCBase;

class PixVec {
  public:
    static constexpr int kInline = 4;
    // Tag of the constructor that only reserves room.
    struct Reserve {
        int32_t n;
    };

    int32_t inlineCount = 0;
    uint16_t inlineValues[kInline] = {0, 0, 0, 0};
    Array<uint16_t> overflow;

    PixVec() = default;
    // No values; for n >= 5 the overflow reserves n - 4 values.
    explicit PixVec(Reserve r);
    // One value.
    explicit PixVec(uint16_t v) { add(v); }
    // Three values: red, green, blue.
    explicit PixVec(const FColor16& c);
    PixVec(const PixVec& other) = default;
    PixVec& operator=(const PixVec& other);

    // Appends v; returns its index within the part that received it (inline or overflow).
    int32_t add(uint16_t v);
    // Appends v n times.
    void append(int32_t n, uint16_t v);
    // Pointer to value i; i must be below size().
    uint16_t* at(int32_t i) {
        return i < inlineCount ? &inlineValues[i] : &overflow[i - inlineCount];
    }
    const uint16_t* at(int32_t i) const {
        return i < inlineCount ? &inlineValues[i] : &overflow[i - inlineCount];
    }
    uint16_t get(int32_t i) const { return *at(i); }
    int32_t size() const { return inlineCount + overflow.count; }
    // Drops every value; the overflow block is kept.
    void clear() {
        inlineCount = 0;
        overflow.clear();
    }

    // Archive record (fcolor_archive.h); a malformed record throws 100005 and changes nothing.
    void read(ARCBase& arc);
    void write(ARCBase& arc) const;

    friend bool operator==(const PixVec& a, const PixVec& b);
};

}  // namespace JQ
