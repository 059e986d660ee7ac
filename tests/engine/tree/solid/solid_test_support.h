#pragma once
// Small helpers of the solid, gradient and texture tests: little-endian golden records and a
// memory archive that hands back what was written.

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/mem_arc.h"

namespace solidtest {

// Golden bytes: a list of (value, width in bytes) pairs written little-endian.
struct Field {
    int64_t value;
    int bytes;
};
inline std::vector<uint8_t> leBytes(std::initializer_list<Field> fields) {
    std::vector<uint8_t> out;
    for (const Field& f : fields) {
        for (int i = 0; i < f.bytes; ++i) out.push_back(static_cast<uint8_t>(f.value >> (8 * i)));
    }
    return out;
}
inline Field i32(int64_t v) {
    return {v, 4};
}
inline Field u16(int64_t v) {
    return {v, 2};
}

// Runs a writer on a memory archive of the given format level; returns the bytes it wrote.
template <typename Writer>
std::vector<uint8_t> written(int32_t formatLevel, Writer&& write) {
    std::vector<uint8_t> buffer(256);
    JQ::MemArc arc(buffer.data(), static_cast<int32_t>(buffer.size()));
    arc.formatLevel = formatLevel;
    write(arc);
    buffer.resize(static_cast<size_t>(arc.position));
    return buffer;
}

// A node's extent: size, tag and whether it is unbounded.
struct Extent {
    int32_t width, height;
    uint8_t tag, unbounded;
    friend bool operator==(const Extent&, const Extent&) = default;
};
inline Extent extentOf(const JQ::FBitmap& node) {
    return {node.width, node.height, node.tag, node.unbounded};
}
inline void PrintTo(const Extent& e, std::ostream* os) {
    *os << e.width << "x" << e.height << " tag " << int(e.tag) << " unbounded " << int(e.unbounded);
}

}  // namespace solidtest
