#pragma once
// The open windows at the end of the Window menu, as an MDI frame lists them: a separator, then
// one numbered item per child window with its caption, the active one checked. Choosing an item
// activates that window.

#include <cstddef>
#include <cstdint>

class CMDIFrameWnd;
class QMenu;
class QString;

// The Window menu's first item, and how many items it has before the list.
inline constexpr uint32_t kWindowMenuFirst = 57648;
inline constexpr int kWindowMenuFixedItems = 7;
// The ids of the list's items, one per child window in creation order.
inline constexpr uint32_t kWindowListFirst = 0xFF00, kWindowListLast = 0xFFFE;

// "&1 caption" for the first nine (the number is the mnemonic), "10 caption" on; an '&' of the
// caption shows as itself.
QString windowListText(size_t index, const QString& caption);
// Keeps the fixed items and lists the child windows after a separator (nothing when none is open).
void fillWindowList(CMDIFrameWnd& frame, QMenu& menu);
// The list's commands and their states.
void registerWindowListCommands(CMDIFrameWnd& frame);
