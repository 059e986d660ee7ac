#pragma once
// The 12 x 12 pictures the book lists show in a row's left column for an item's shown flag:
// bitmap 186 (shown, an open eye) and 187 (hidden, a closed eye), drawn here in black on a
// transparent ground, since the lists paint that column white or in the button face.

#include <QImage>

enum RowFlagBitmapId : int {
    kRowFlagShownId = 186,
    kRowFlagHiddenId = 187,
};

inline constexpr int kRowFlagBitmapSize = 12;

// The picture of id, Format_ARGB32_Premultiplied; a null image for another id.
QImage rowFlagBitmap(int id);
// Bitmap 186 or 187 for the flag.
inline QImage rowFlagBitmap(bool shown) {
    return rowFlagBitmap(shown ? kRowFlagShownId : kRowFlagHiddenId);
}
