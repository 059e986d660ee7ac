#pragma once
// The menu command ids of the document's commands (kept as numbers: menus, tool bars and the
// recorder exchange them).

#include <cstdint>

enum DocMenuCommandId : uint32_t {
    kCmdPageSetup = 57605,
    kCmdDuplicateDocument = 33105,
    kCmdImageResolution = 33109,
    kCmdImageSize = 33110,
    kCmdDeleteOutside = 33111,
    kCmdTrimMargins = 33112,
    kCmdRotate180 = 33113,
    kCmdRotateLeft90 = 33114,
    kCmdRotateRight90 = 33115,
    kCmdFlipLeftRight = 33116,
    kCmdFlipTopBottom = 33117,
    kCmdColorRgb = 33118,
    kCmdColorCmyk = 33119,
    kCmdDepth16 = 33120,
    kCmdDepth8 = 33121,
    kCmdRestoreSelection = 33503,
    kCmdDocumentProperties = 33008,
};

// Tools during which a released selection cannot come back.
inline constexpr int32_t kToolBlockingRestoreA = 2616;
inline constexpr int32_t kToolBlockingRestoreB = 2740;
