#pragma once
// A menu resource as data: a flat list in the order of a resource script, where a popup's items
// follow it up to its end mark.

#include <cstdint>
#include <span>

enum class MenuEntryKind : uint8_t { item, separator, popup, end };

struct MenuEntry {
    MenuEntryKind kind;
    uint32_t id;        // command id of an item (0 for the others)
    const char* text;   // UTF-8, '&' before the mnemonic
    const char* accel;  // accelerator in QKeySequence's portable form, or null
};

constexpr MenuEntry menuItem(uint32_t id, const char* text, const char* accel = nullptr) {
    return {MenuEntryKind::item, id, text, accel};
}
constexpr MenuEntry menuSeparator() {
    return {MenuEntryKind::separator, 0, nullptr, nullptr};
}
constexpr MenuEntry menuPopup(const char* text) {
    return {MenuEntryKind::popup, 0, text, nullptr};
}
constexpr MenuEntry menuEnd() {
    return {MenuEntryKind::end, 0, nullptr, nullptr};
}

using MenuResource = std::span<const MenuEntry>;
