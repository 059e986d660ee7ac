#include "platform/controls/system_colors.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// The classic grey scheme, as 0xRRGGBB.
constexpr std::array<uint32_t, kSysColorCount> kClassicScheme = {
    0xD4D0C8,  // scroll bar
    0x3A6EA5,  // desktop
    0x0A246A,  // active caption
    0x808080,  // inactive caption
    0xD4D0C8,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xD4D0C8,  // active border
    0xD4D0C8,  // inactive border
    0x808080,  // application workspace
    0x0A246A,  // highlight
    0xFFFFFF,  // highlight text
    0xD4D0C8,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xD4D0C8,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x404040,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // tooltip text
    0xFFFFE1,  // tooltip background
};

}  // namespace

QColor sysColor(int index) {
    if (index < 0 || index >= kSysColorCount) return QColor(0, 0, 0);
    return QColor::fromRgb(kClassicScheme[static_cast<size_t>(index)]);
}

}  // namespace platform
