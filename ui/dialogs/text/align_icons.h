#pragma once
// Our own 16 x 16 pictures of the text dialog's alignment buttons: three bars of ink laid out as
// the text tool lays out lines. Resource ids 469, 470, 413 show horizontal lines left-aligned,
// centred and right-aligned; 468, 414, 415 vertical columns (the first at the right) top-aligned,
// centred and bottom-aligned.

#include <QIcon>
#include <QImage>
#include <cstdint>

inline constexpr int kTextAlignIconSize = 16;

// The resource id of the picture of alignment 0..5; 0 for any other value.
int32_t textAlignIconId(int32_t alignment);

// The picture of a resource id (black bars on transparency); a null image for any other id.
QImage textAlignPicture(int32_t id);
QIcon textAlignIcon(int32_t id);
