// Fuzz target of the archive readers: the first byte picks how reads are issued, the rest is
// archive data. Every input either reads or raises JQ::Err 100005; no read may go past the data,
// and a stored count may not drive an allocation beyond what the data can fill.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/bitmap/runtime/arc_short_array.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "tests/fuzz/hidden_length_arc.h"

namespace {

using fuzz::HiddenLengthArc;

void readAll(JQ::ARCBase& arc, const uint8_t* ops, size_t opCount) {
    JQ::Array<uint16_t> array;
    uint8_t scratch[64];
    for (size_t i = 0; i < opCount; ++i) {
        uint8_t b = 0;
        uint16_t s = 0;
        int32_t v = 0;
        switch (ops[i] % 6) {
            case 0:
                arc.readByte(b);
                break;
            case 1:
                arc.readShort(s);
                break;
            case 2:
                arc.readInt(v);
                break;
            case 3:
                arc.skip(ops[i] * 37);
                break;
            case 4:
                arc.read(scratch, ops[i] % 65);
                break;
            default:
                JQ::readShortArray(array, arc);
                if (array.count < 0 || array.capacity < array.count) std::abort();
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 16)) return 0;
    const size_t opCount = data[0] % 16 + 1;
    const bool hidden = data[0] & 0x80;
    if (size < 1 + opCount) return 0;
    const uint8_t* ops = data + 1;
    const uint8_t* body = data + 1 + opCount;
    const auto n = static_cast<int32_t>(size - 1 - opCount);
    try {
        JQ::MemArc arc(body, n);
        if (hidden) {
            HiddenLengthArc h(arc);
            readAll(h, ops, opCount);
        } else {
            readAll(arc, ops, opCount);
        }
        if (arc.position < 0 || arc.position > n) std::abort();
    } catch (JQ::Err e) {
        if (e != JQ::errMalformed) std::abort();
    }
    return 0;
}
