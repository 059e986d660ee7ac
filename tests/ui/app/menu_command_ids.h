// The menu command numbers the program-level tests send to the main window and the panel's tool
// numbers they choose, named once for every test of the folder: the tests share unity batches,
// where one name given twice would collide.
#pragma once

#include <cstdint>

inline constexpr uint32_t kFileOpen = 57601, kFileClose = 57602, kFileSave = 57603,
                          kFileSaveAs = 57604;
inline constexpr uint32_t kCopy = 57634, kPaste = 57637;
inline constexpr uint32_t kUndo = 57643, kEditUndo = kUndo, kRedo = 57644, kEditRedo = kRedo;
inline constexpr uint32_t kNewWindow = 57648, kCloseAll = 33801;
inline constexpr uint32_t kPasteNewLayer = 33102, kFill = 33106, kTrimMargins = 33112;
inline constexpr uint32_t kFlipLeftRight = 33116, kFlipTopBottom = 33117;
inline constexpr uint32_t kSelectAll = 33501, kSelectNone = 33502, kDeselect = kSelectNone;
inline constexpr uint32_t kToFloat = 33508, kFeather = 33511, kMatting = 33515;
inline constexpr int32_t kToolSelectRect = 2587;
