/*
 * Holds the table behind the blend menu and finds entries by searching for a compose-mode code or
 * by indexing with a menu command.
 */
#include "ui/books/layer/blend_modes.h"

#include <array>

namespace {

constexpr std::array<BlendModeEntry, 16> kBlendModeTable{{
    {34151, "通常", 1},
    {34152, "乗算", 2},
    {34153, "反転乗算", 3},
    {34154, "加算", 7},
    {34155, "減算", 8},
    {34156, "ｽｸﾘｰﾝ", 4},
    {34157, "ｵｰﾊﾞｰﾚｲ", 9},
    {34158, "ｿﾌﾄﾗｲﾄ", 1032},
    {34159, "ﾊｰﾄﾞﾗｲﾄ", 1031},
    {34160, "覆焼き", 1029},
    {34161, "暗いところ", 6},
    {34162, "明るいところ", 5},
    {34163, "色相", 1025},
    {34164, "彩度", 1026},
    {34165, "色相と彩度", 1027},
    {34166, "輝度", 1028},
}};

}  // namespace

std::span<const BlendModeEntry> blendModes() {
    return kBlendModeTable;
}

int blendMenuIndexOfCode(int32_t code) {
    for (size_t i = 0; i < kBlendModeTable.size(); ++i)
        if (kBlendModeTable[i].code == code) return static_cast<int>(i);
    return 0;
}

const BlendModeEntry* blendModeOfCommand(uint32_t command) {
    if (command < kFirstBlendCommand || command > kLastBlendCommand) return nullptr;
    // The table must keep its commands consecutive, because the distance from the first one is the
    // index: 34158 gives 7, the entry with code 1032.
    return &kBlendModeTable[command - kFirstBlendCommand];
}
