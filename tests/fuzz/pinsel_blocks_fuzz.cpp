// Fuzz target of the painting engine's parameter blocks: the first byte picks the object whose
// readData takes the rest (the bitmap compositor's 24-byte block, the drag gesture's byte, the
// freehand pen's 40-byte block, the pen form's 12-byte tip block, the block-less base). Every input
// either reads or raises JQ::Err 100005 with the object unchanged; a read block writes back with
// its source slots as zeros, and no bitmap is ever taken from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/forms/form_base.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// The object's block as written now.
std::vector<uint8_t> blockBytes(Obj& o) {
    std::vector<uint8_t> out(64);
    MemArc arc(out.data(), static_cast<int32_t>(out.size()));
    o.writeData(arc);
    out.resize(static_cast<size_t>(arc.position));
    return out;
}

// Reads body into o; on refusal the block must be as before, on success it must write back.
template <typename Check>
void readInto(Obj& o, const uint8_t* body, int32_t n, Check checkRead) {
    const std::vector<uint8_t> before = blockBytes(o);
    MemArc arc(static_cast<const void*>(body), n);
    try {
        o.readData(arc);
    } catch (Err code) {
        if (code != errMalformed || blockBytes(o) != before) std::abort();
        return;
    }
    checkRead(blockBytes(o), arc.position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const uint8_t* body = data + 1;
    const auto n = static_cast<int32_t>(size - 1);
    switch (data[0] % 5) {
        case 0: {
            ComposeBitmap c;
            readInto(c, body, n, [&](const std::vector<uint8_t>& out, int32_t consumed) {
                if (consumed != ComposeBitmap::kBlockSize || out.size() != 24) std::abort();
                for (int i = 0; i < 12; ++i)
                    if (out[static_cast<size_t>(i)] != 0) std::abort();
                if (std::memcmp(out.data() + 12, body + 12, 12) != 0) std::abort();
                if (!isComposeBitmapMode(c.mode) || c.featherRadius < 0 ||
                    c.featherRadius > ComposeBitmap::kMaxFeather)
                    std::abort();
                if (c.colorSource || c.toneSource || c.provider) std::abort();
            });
            break;
        }
        case 1: {
            UIDrag g;
            readInto(g, body, n, [&](const std::vector<uint8_t>& out, int32_t consumed) {
                if (consumed != 1 || out.size() != 1 || out[0] != body[0]) std::abort();
            });
            break;
        }
        case 2: {
            UIPen pen;
            readInto(pen, body, n, [&](const std::vector<uint8_t>& out, int32_t consumed) {
                if (consumed != 40 || out.size() != 40 || std::memcmp(out.data(), body, 40) != 0)
                    std::abort();
            });
            break;
        }
        case 3: {
            FormPen pen(4.0f);
            readInto(pen, body, n, [&](const std::vector<uint8_t>& out, int32_t consumed) {
                if (consumed != 12 || out.size() != 12) std::abort();
                // A taken size builds a tip of trunc(2 x size) within the dialogs' range.
                const float r = pen.block.size;
                if (!(r >= 0.5f && r <= FormPen::kLargestRadius)) std::abort();
                if (pen.tipSamples.width != static_cast<int32_t>(2 * r)) std::abort();
            });
            break;
        }
        default: {
            FormBase plain;  // no block: reads nothing and still succeeds
            readInto(plain, body, n, [&](const std::vector<uint8_t>& out, int32_t consumed) {
                if (consumed != 0 || !out.empty()) std::abort();
            });
            break;
        }
    }
    return 0;
}
