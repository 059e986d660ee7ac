#pragma once
// The layer properties dialog's parameter record: six apply bytes and the values they guard.
// The recorder stores it as 32 little-endian bytes, so the layout is frozen; bytes 6 and 7 are
// reserved and never read or written.

#include <cstdint>
#include <optional>
#include <span>

#include "engine/bitmap/node/compose_mode.h"

namespace JQ {
class FBitmap;
}

struct LayerStatRecord {
    static constexpr size_t kSize = 32;

    uint8_t applyKind = 1;
    uint8_t applyBlend = 1;
    uint8_t applyOpacity = 1;
    uint8_t applyEditProtection = 1;
    uint8_t applyTransparencyProtection = 1;
    uint8_t applyVisibility = 1;
    int32_t kind = 0;  // 0 background layer (no opacity plane), 1 transparent layer
    int32_t composeMode = JQ::kBlendNormal;
    int32_t opacity = 65535;
    int32_t editProtection = 0;          // 1: the layer is not editable
    int32_t transparencyProtection = 0;  // 1: the opacity plane is not editable
    int32_t visibility = 1;

    // Copies the record out; the reserved bytes of the block are left as they are.
    void writeTo(std::span<uint8_t, kSize> block) const;
    static LayerStatRecord readFrom(std::span<const uint8_t, kSize> block);
    // A block of any other size than 32 bytes is refused.
    static std::optional<LayerStatRecord> readBlock(std::span<const uint8_t> block);

    // Whether every value lies in its range: kind and both protections and visibility 0 or 1,
    // opacity 0..65535, a compose mode among the sixteen. A replayed block that is not valid
    // changes nothing.
    bool valid() const;

    // Takes what the dialog shows of a layer. A folder offers opacity and visibility only; a
    // pixel layer without a path offers everything; other layers (text, adjustment) leave the
    // record as it is.
    void fillFrom(const JQ::FBitmap& layer);
};

// The dialog's opacity of a typed percent: truncated (the book's field rounds), the percent
// clamped to 0..100 first so that the word cannot wrap.
int32_t layerStatOpacityOfPercent(int64_t percent);
