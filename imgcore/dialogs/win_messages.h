/*
 * Gives dialog code the message numbers, parameter types and records of the Win32 conventions. A
 * sender passes a message number with a WPARAM and an LPARAM; by convention the owner-draw
 * messages and WM_NOTIFY carry the address of the matching record in the LPARAM. The numeric and
 * pointer fields start at zero or null, so a sender fills in just what the receiver needs.
 */
#pragma once
// Message numbers and records the dialogs exchange; the numbers are the ones the panels and
// file dialogs are written against.
#include <cstdint>

#include "imgcore/core/win_types.h"

// A forward declaration is enough because DRAWITEMSTRUCT holds just a pointer; code that paints
// through it must include the Qt header itself.
class QPainter;

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_DRAWITEM = 0x002B;
inline constexpr uint32_t WM_MEASUREITEM = 0x002C;
inline constexpr uint32_t WM_DELETEITEM = 0x002D;
inline constexpr uint32_t WM_VKEYTOITEM = 0x002E;
inline constexpr uint32_t WM_CHARTOITEM = 0x002F;
inline constexpr uint32_t WM_QUERYDRAGICON = 0x0037;
inline constexpr uint32_t WM_COMPAREITEM = 0x0039;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr uint32_t WM_CTLCOLORSTATIC = 0x0138;
// By Win32 convention private messages are numbered from here up.
inline constexpr uint32_t WM_USER = 0x0400;

// Notification codes of WM_COMMAND.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int EN_KILLFOCUS = 0x200;

// Owner-drawn items.
inline constexpr uint32_t ODT_STATIC = 5;
inline constexpr uint32_t ODT_COMBOBOX = 3;
// The ODA_ and ODS_ values are single bits that can be combined, so test them with &, not ==.
inline constexpr uint32_t ODA_DRAWENTIRE = 1;
inline constexpr uint32_t ODA_SELECT = 2;
inline constexpr uint32_t ODA_FOCUS = 4;
inline constexpr uint32_t ODS_SELECTED = 0x0001;
inline constexpr uint32_t ODS_FOCUS = 0x0010;
inline constexpr uint32_t ODS_COMBOBOXEDIT = 0x1000;

// What an owner-drawn item is painted with: a QPainter stands for the device context.
struct DRAWITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    uint32_t itemAction = 0;
    uint32_t itemState = 0;
    HWND hwndItem = nullptr;
    QPainter* hDC = nullptr;
    RECT rcItem;
    uintptr_t itemData = 0;
};

struct MEASUREITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    uint32_t itemWidth = 0;
    uint32_t itemHeight = 0;
    uintptr_t itemData = 0;
};

struct COMPAREITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    HWND hwndItem = nullptr;
    uint32_t itemID1 = 0;
    uintptr_t itemData1 = 0;
    uint32_t itemID2 = 0;
    uintptr_t itemData2 = 0;
};

struct DELETEITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    HWND hwndItem = nullptr;
    uintptr_t itemData = 0;
};

struct NMHDR {
    HWND hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    // Signed, as the common-control codes of Win32 are negative, such as -2 for NM_CLICK.
    int32_t code = 0;
};
