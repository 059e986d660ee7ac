#pragma once
// Our own 10 x 10 icons of the command panel's caption buttons: 407 dock at the left edge,
// 408 undock, 409 dock at the right edge, 410 hide.

#include <QIcon>
#include <cstdint>

inline constexpr int kCaptionIconSize = 10;

// The icon of resource id 407-410; a null icon for any other id.
QIcon panelCaptionIcon(int32_t id);
