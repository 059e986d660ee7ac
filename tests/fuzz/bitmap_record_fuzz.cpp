// Fuzz target of the layer record reader: byte 0 picks the archive level (bits 0-1, 3 reads as
// 2) and, in bit 7, an archive that hides its length; the rest is one record. Every input
// either reads (null or a tree) or raises JQ::Err 100005, never reads past the data, and a tree
// that was read answers samples and writes itself again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/fuzz/hidden_length_arc.h"

namespace {

using fuzz::HiddenLengthArc;

void touchSamples(JQ::FBitmap& node, int32_t depth) {
    if (depth > 8) return;
    if (node.isPlane()) {
        for (int32_t y = 0; y < node.height; y += 61) {
            for (int32_t x = 0; x < node.width; x += 53) (void)node.getPixel({x, y});
        }
    }
    for (int32_t i = 0; i < node.planeCount(); ++i) {
        if (JQ::FBitmap* p = node.plane(i)) touchSamples(*p, depth + 1);
    }
    for (JQ::FBitmap* child : node.children()) touchSamples(*child, depth + 1);
}

void readOne(JQ::ARCBase& arc, int32_t level) {
    arc.formatLevel = level;
    std::unique_ptr<JQ::FBitmap> node = JQ::createFromArc(arc, nullptr);
    if (!node) return;
    touchSamples(*node, 0);
    JQ::BuffArc again(0, 65536);
    again.formatLevel = level;
    JQ::saveLayer(*node, again, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        JQ::installTreeServices();
        JQ::installArchiveServices();
        return true;
    }();
    (void)installed;
    if (size < 1 || size > (1 << 18)) return 0;
    const int32_t level = (data[0] & 3) == 3 ? 2 : data[0] & 3;
    const bool hidden = (data[0] & 0x80) != 0;
    const auto n = static_cast<int32_t>(size - 1);
    try {
        JQ::MemArc arc(static_cast<const void*>(data + 1), n);
        if (hidden) {
            HiddenLengthArc arcHidden(arc);
            readOne(arcHidden, level);
        } else {
            readOne(arc, level);
        }
        if (arc.position < 0 || arc.position > n) std::abort();
    } catch (JQ::Err e) {
        if (e != JQ::errMalformed) std::abort();
    }
    return 0;
}
