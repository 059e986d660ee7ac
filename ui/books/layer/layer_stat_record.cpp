/*
 * Packs the layer properties into a fixed byte block, reads them back, checks their ranges and
 * fills them from a layer. Reading does not validate: callers must call valid() before they apply
 * a record that came from a block. The byte offsets in writeTo and readFrom must stay identical,
 * or stored steps would be read wrongly.
 */
#include "ui/books/layer/layer_stat_record.h"

#include "engine/bitmap/node/fbitmap.h"
#include "ui/books/layer/blend_modes.h"

#include <algorithm>

namespace {

int32_t layerStatGet32(std::span<const uint8_t, LayerStatRecord::kSize> b, size_t at) {
    // Each byte is widened to unsigned before the shift, since a high byte of 128 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 |
                                uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24);
}

void layerStatPut32(std::span<uint8_t, LayerStatRecord::kSize> b, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

bool layerStatIsPixelLayer(const JQ::FBitmap& layer) {
    return layer.kind() == JQ::kindRGB || layer.kind() == JQ::kindCMYK;
}

}  // namespace

void LayerStatRecord::writeTo(std::span<uint8_t, kSize> block) const {
    block[0] = applyKind;
    block[1] = applyBlend;
    block[2] = applyOpacity;
    block[3] = applyEditProtection;
    block[4] = applyTransparencyProtection;
    block[5] = applyVisibility;
    // The values start at 8, after the six apply bytes and the two reserved ones. An opacity of
    // 32767 is stored at 16 to 19 as 255, 127, 0, 0.
    layerStatPut32(block, 8, kind);
    layerStatPut32(block, 12, composeMode);
    layerStatPut32(block, 16, opacity);
    layerStatPut32(block, 20, editProtection);
    layerStatPut32(block, 24, transparencyProtection);
    layerStatPut32(block, 28, visibility);
}

LayerStatRecord LayerStatRecord::readFrom(std::span<const uint8_t, kSize> block) {
    LayerStatRecord r;
    r.applyKind = block[0];
    r.applyBlend = block[1];
    r.applyOpacity = block[2];
    r.applyEditProtection = block[3];
    r.applyTransparencyProtection = block[4];
    r.applyVisibility = block[5];
    r.kind = layerStatGet32(block, 8);
    r.composeMode = layerStatGet32(block, 12);
    r.opacity = layerStatGet32(block, 16);
    r.editProtection = layerStatGet32(block, 20);
    r.transparencyProtection = layerStatGet32(block, 24);
    r.visibility = layerStatGet32(block, 28);
    return r;
}

std::optional<LayerStatRecord> LayerStatRecord::readBlock(std::span<const uint8_t> block) {
    // The size test must come first, because first<kSize>() requires at least that many bytes.
    if (block.size() != kSize) return std::nullopt;
    return readFrom(block.first<kSize>());
}

bool LayerStatRecord::valid() const {
    const auto isFlag = [](int32_t v) { return v == 0 || v == 1; };
    const auto modes = blendModes();
    const bool knownMode = std::any_of(modes.begin(), modes.end(), [this](const BlendModeEntry& e) {
        return e.code == composeMode;
    });
    // The apply bytes are not checked, and every value must be in range even when its apply byte
    // is 0.
    return isFlag(kind) && isFlag(editProtection) && isFlag(transparencyProtection) &&
           isFlag(visibility) && opacity >= 0 && opacity <= 65535 && knownMode;
}

void LayerStatRecord::fillFrom(const JQ::FBitmap& layer) {
    // A folder's unused fields are still set to values in range, so that valid() does not refuse
    // the record because of them.
    if (layer.kind() == JQ::kindGroup) {
        applyKind = 0;
        applyBlend = 0;
        applyOpacity = 1;
        applyEditProtection = 0;
        applyTransparencyProtection = 0;
        applyVisibility = 1;
        kind = 0;
        composeMode = JQ::kBlendNormal;
        opacity = layer.opacity;
        editProtection = 0;
        transparencyProtection = 0;
        visibility = layer.visible ? 1 : 0;
        return;
    }
    // Leaves the whole record untouched, apply bytes included, so a fresh record keeps its
    // defaults here.
    if (!layerStatIsPixelLayer(layer) || layer.path) return;
    applyKind = applyBlend = applyOpacity = 1;
    applyEditProtection = applyTransparencyProtection = applyVisibility = 1;
    kind = layer.opequePlane ? 1 : 0;
    composeMode = layer.composeMode;
    opacity = layer.opacity;
    visibility = layer.visible ? 1 : 0;
    editProtection = layer.editable ? 0 : 1;
    // A layer without an opacity plane reports 0, as there is nothing to protect.
    transparencyProtection = layer.opequePlane && !layer.opequePlane->editable ? 1 : 0;
}

int32_t layerStatOpacityOfPercent(int64_t percent) {
    const int64_t p = std::clamp<int64_t>(percent, 0, 100);
    // The cast drops the fraction: 99 gives about 64879.65 and becomes 64879, where
    // opacityOfPercent returns 64880.
    return static_cast<int32_t>(static_cast<double>(p) * double{655.35f});
}
