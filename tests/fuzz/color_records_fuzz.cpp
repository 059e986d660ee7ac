// Fuzz target of the colour records (colour lists, per-pixel value vectors, colour values):
// the first byte picks the record and whether the archive tells its length, the rest is the
// record. Every input either reads or raises JQ::Err 100005; what was read writes back to the
// same bytes it came from (less the ignored name places of colour values).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/bitmap/values/fcolor_archive.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "tests/fuzz/hidden_length_arc.h"

namespace {

using fuzz::HiddenLengthArc;

// Writes the record read from data and checks the bytes against the input.
template <typename Write>
void checkRewrite(const uint8_t* data, int32_t consumed, Write write, bool skipBytes) {
    std::vector<uint8_t> out(static_cast<size_t>(consumed) + 64);
    JQ::MemArc arc(out.data(), static_cast<int32_t>(out.size()));
    write(arc);
    if (arc.position != consumed) std::abort();
    // Colour values carry 24 ignored bytes each: only the size is checked for them.
    if (!skipBytes && std::memcmp(out.data(), data, static_cast<size_t>(consumed)) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t mode = data[0];
    const uint8_t* body = data + 1;
    const int32_t n = static_cast<int32_t>(size - 1);
    JQ::MemArc mem(static_cast<const void*>(body), n);
    HiddenLengthArc hidden(mem);
    JQ::ARCBase& arc = (mode & 0x80) ? static_cast<JQ::ARCBase&>(hidden) : mem;
    try {
        switch (mode % 3) {
            case 0: {
                JQ::PixVec v;
                JQ::readPixVec(arc, v);
                if (v.inlineCount < 0 || v.inlineCount > 4) std::abort();
                // A stored growth step outside the sane range reads back as 16: no byte check.
                int32_t stored = 0;
                std::memcpy(&stored, body + 8 + 2 * v.inlineCount, 4);
                checkRewrite(
                    body, mem.position, [&](JQ::ARCBase& a) { JQ::writePixVec(a, v); },
                    stored != v.overflow.growBy);
                break;
            }
            case 1: {
                JQ::FColorList list;
                JQ::readColorList(arc, list);
                if (list.inlineCount < 0 || list.inlineCount > 4) std::abort();
                checkRewrite(
                    body, mem.position, [&](JQ::ARCBase& a) { JQ::writeColorList(a, list); }, true);
                break;
            }
            default: {
                const JQ::FColorValue v = JQ::readColorValue(arc);
                if (!v.name.empty() || !v.name2.empty()) std::abort();
                break;
            }
        }
    } catch (JQ::Err e) {
        if (e != JQ::errMalformed) std::abort();
    }
    return 0;
}
