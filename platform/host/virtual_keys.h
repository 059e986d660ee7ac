#pragma once
// Key codes at the host boundary: Qt keys become the virtual-key numbers the library's key map
// is written in, and those become the library's own key codes.

#include <cstdint>

namespace JQ {

// Virtual-key number of a Qt key (Qt::Key); 0 for keys without one.
int32_t virtualKeyFromQt(int qtKey);

// The library's code for a virtual key: Tab 9, Shift 2000, Control 2001, arrows 2003..2006,
// Page Up 2007, Page Down 2008; every other key 0.
int32_t libraryKeyFromVirtual(int32_t virtualKey);

}  // namespace JQ
