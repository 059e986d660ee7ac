#pragma once
// The menu resources of the main window: 128 while no document is open, 129 with a document.

#include <cstdint>

#include "platform/docview/menu_table.h"

inline constexpr uint32_t kMenuNoDocument = 128;
inline constexpr uint32_t kMenuDocument = 129;

MenuResource noDocumentMenu();
MenuResource documentMenu();

// The Filter menu's first item; items from kFilterMenuFixedItems on are the plug-ins'.
inline constexpr uint32_t kFilterRepeatCommand = 33401;
inline constexpr int kFilterMenuFixedItems = 15;
// First items of the variable popups, and the id ranges of their variable items.
inline constexpr uint32_t kRecorderMenuFirst = 33701;
inline constexpr int kRecorderMenuFixedItems = 2;
inline constexpr uint32_t kRecorderItemFirst = 35911, kRecorderItemLast = 35960;
inline constexpr uint32_t kCustomMenuFirst = 33601;
inline constexpr int kCustomMenuFixedItems = 3;
inline constexpr uint32_t kCustomItemFirst = 33631, kCustomItemLast = 33680;
inline constexpr uint32_t kPluginItemFirst = 35201, kPluginItemLast = 35900;
