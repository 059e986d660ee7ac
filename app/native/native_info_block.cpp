/*
 * Converts document settings to and from a fixed 644-byte block. Both directions share the offsets
 * below, so a field moved or added in one function needs the same change in the other.
 */
#include "app/native/native_info_block.h"

#include "app/native/block_fields.h"

namespace {

constexpr size_t kInfoPaperAt = 24;
// There is room for (116 - 68) / 4 = 12 page values before the short; a longer info.page would run
// into it.
constexpr size_t kInfoPageAt = 68;
constexpr size_t kInfoPageShortAt = 116;
constexpr size_t kInfoPageValue1At = 120;
constexpr size_t kInfoPageValue2At = 124;
constexpr size_t kInfoMarkAt = 384;
constexpr uint32_t kInfoMark = 0xFFFF;

}  // namespace

void fillNativeInfoBlock(NativeInfoBlock& block, const DocFileInfo& info) {
    // Clearing first makes every byte that no field covers zero, such as 118 and 119 after the
    // two-byte short.
    block.fill(0);
    storeBlockInt(block, 0, kNativeBlockVersion);
    storeBlockInt(block, 4, info.width);
    storeBlockInt(block, 8, info.height);
    storeBlockInt(block, 12, info.resolution);
    storeBlockInt(block, 16, info.bitsPerChannel);
    storeBlockInt(block, 20, info.colorMode);
    storeColorSpec(std::span(block).subspan(kInfoPaperAt), info.paperColor);
    for (size_t i = 0; i < info.page.size(); ++i)
        storeBlockInt(block, kInfoPageAt + 4 * i, info.page[i]);
    // The casts keep the bits: -1 is stored as 0xFFFF and comes back as -1 in
    // applyNativeInfoBlock.
    JQ::storeLE16(block.data() + kInfoPageShortAt, static_cast<uint16_t>(info.pageShort));
    storeBlockInt(block, kInfoPageValue1At, info.pageValue1);
    storeBlockInt(block, kInfoPageValue2At, info.pageValue2);
    JQ::storeLE32(block.data() + kInfoMarkAt, kInfoMark);
}

void applyNativeInfoBlock(DocFileInfo& info, const NativeInfoBlock& block) {
    // Values are taken as stored, without range checks; reconcileWithTree later corrects size and
    // resolution on a full read.
    info.width = loadBlockInt(block, 4);
    info.height = loadBlockInt(block, 8);
    info.resolution = loadBlockInt(block, 12);
    info.bitsPerChannel = loadBlockInt(block, 16);
    info.colorMode = loadBlockInt(block, 20);
    info.paperColor = loadColorSpec(std::span(block).subspan(kInfoPaperAt));
    for (size_t i = 0; i < info.page.size(); ++i)
        info.page[i] = loadBlockInt(block, kInfoPageAt + 4 * i);
    info.pageShort = static_cast<int16_t>(JQ::loadLE16(block.data() + kInfoPageShortAt));
    info.pageValue1 = loadBlockInt(block, kInfoPageValue1At);
    info.pageValue2 = loadBlockInt(block, kInfoPageValue2At);
}
