#include "app/native/native_info_block.h"

#include <bit>

#include "app/native/block_fields.h"

namespace {

constexpr size_t kInfoPaperAt = 24;
constexpr size_t kInfoPageAt = 68;
constexpr size_t kInfoPageShortAt = 116;
constexpr size_t kInfoPageValue1At = 120;
constexpr size_t kInfoPageValue2At = 124;
constexpr size_t kInfoMarkAt = 384;
constexpr uint32_t kInfoMark = 0xFFFF;

}  // namespace

void fillNativeInfoBlock(NativeInfoBlock& block, const DocFileInfo& info) {
    block.fill(0);
    storeBlockInt(block, 0, kNativeBlockVersion);
    storeBlockInt(block, 4, info.width);
    storeBlockInt(block, 8, info.height);
    storeBlockInt(block, 12, info.resolution);
    storeBlockInt(block, 16, info.bitsPerChannel);
    storeBlockInt(block, 20, info.colorMode);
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
    for (size_t i = 0; i < 11; ++i) storeBlockInt(block, kInfoPaperAt + 4 * i, paper[i]);
    for (size_t i = 0; i < info.page.size(); ++i)
        storeBlockInt(block, kInfoPageAt + 4 * i, info.page[i]);
    JQ::storeLE16(block.data() + kInfoPageShortAt, static_cast<uint16_t>(info.pageShort));
    storeBlockInt(block, kInfoPageValue1At, info.pageValue1);
    storeBlockInt(block, kInfoPageValue2At, info.pageValue2);
    JQ::storeLE32(block.data() + kInfoMarkAt, kInfoMark);
}

void applyNativeInfoBlock(DocFileInfo& info, const NativeInfoBlock& block) {
    info.width = loadBlockInt(block, 4);
    info.height = loadBlockInt(block, 8);
    info.resolution = loadBlockInt(block, 12);
    info.bitsPerChannel = loadBlockInt(block, 16);
    info.colorMode = loadBlockInt(block, 20);
    ColorSpec& c = info.paperColor;
    int32_t paper[11];
    for (size_t i = 0; i < 11; ++i) paper[i] = loadBlockInt(block, kInfoPaperAt + 4 * i);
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
        info.page[i] = loadBlockInt(block, kInfoPageAt + 4 * i);
    info.pageShort = static_cast<int16_t>(JQ::loadLE16(block.data() + kInfoPageShortAt));
    info.pageValue1 = loadBlockInt(block, kInfoPageValue1At);
    info.pageValue2 = loadBlockInt(block, kInfoPageValue2At);
}
