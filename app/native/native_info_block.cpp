#include "app/native/native_info_block.h"

#include <bit>

#include "engine/bitmap/runtime/arc_base.h"

namespace {

constexpr size_t kInfoPaperAt = 24;
constexpr size_t kInfoPageAt = 68;
constexpr size_t kInfoPageShortAt = 116;
constexpr size_t kInfoPageValue1At = 120;
constexpr size_t kInfoPageValue2At = 124;
constexpr size_t kInfoMarkAt = 384;
constexpr uint32_t kInfoMark = 0xFFFF;

void storeInfoInt(NativeInfoBlock& b, size_t at, int32_t v) {
    JQ::storeLE32(b.data() + at, static_cast<uint32_t>(v));
}
int32_t loadInfoInt(const NativeInfoBlock& b, size_t at) {
    return static_cast<int32_t>(JQ::loadLE32(b.data() + at));
}

}  // namespace

void fillNativeInfoBlock(NativeInfoBlock& block, const DocFileInfo& info) {
    block.fill(0);
    storeInfoInt(block, 0, kNativeBlockVersion);
    storeInfoInt(block, 4, info.width);
    storeInfoInt(block, 8, info.height);
    storeInfoInt(block, 12, info.resolution);
    storeInfoInt(block, 16, info.bitsPerChannel);
    storeInfoInt(block, 20, info.colorMode);
    const ColorSpec& c = info.paperColor;
    const int32_t paper[11] = {c.model,
                               c.red,
                               c.green,
                               c.blue,
                               std::bit_cast<int32_t>(c.hue),
                               std::bit_cast<int32_t>(c.saturation),
                               std::bit_cast<int32_t>(c.brightness),
                               c.cyan,
                               c.magenta,
                               c.yellow,
                               c.black};
    for (size_t i = 0; i < 11; ++i) storeInfoInt(block, kInfoPaperAt + 4 * i, paper[i]);
    for (size_t i = 0; i < info.page.size(); ++i)
        storeInfoInt(block, kInfoPageAt + 4 * i, info.page[i]);
    JQ::storeLE16(block.data() + kInfoPageShortAt, static_cast<uint16_t>(info.pageShort));
    storeInfoInt(block, kInfoPageValue1At, info.pageValue1);
    storeInfoInt(block, kInfoPageValue2At, info.pageValue2);
    JQ::storeLE32(block.data() + kInfoMarkAt, kInfoMark);
}

void applyNativeInfoBlock(DocFileInfo& info, const NativeInfoBlock& block) {
    info.width = loadInfoInt(block, 4);
    info.height = loadInfoInt(block, 8);
    info.resolution = loadInfoInt(block, 12);
    info.bitsPerChannel = loadInfoInt(block, 16);
    info.colorMode = loadInfoInt(block, 20);
    ColorSpec& c = info.paperColor;
    int32_t paper[11];
    for (size_t i = 0; i < 11; ++i) paper[i] = loadInfoInt(block, kInfoPaperAt + 4 * i);
    c.model = paper[0];
    c.red = paper[1];
    c.green = paper[2];
    c.blue = paper[3];
    c.hue = std::bit_cast<float>(paper[4]);
    c.saturation = std::bit_cast<float>(paper[5]);
    c.brightness = std::bit_cast<float>(paper[6]);
    c.cyan = paper[7];
    c.magenta = paper[8];
    c.yellow = paper[9];
    c.black = paper[10];
    for (size_t i = 0; i < info.page.size(); ++i)
        info.page[i] = loadInfoInt(block, kInfoPageAt + 4 * i);
    info.pageShort = static_cast<int16_t>(JQ::loadLE16(block.data() + kInfoPageShortAt));
    info.pageValue1 = loadInfoInt(block, kInfoPageValue1At);
    info.pageValue2 = loadInfoInt(block, kInfoPageValue2At);
}
