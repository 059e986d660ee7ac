#pragma once
// The pictures of the book box's tabs, 17 x 13 pixels with a transparent ground, drawn once for
// the process and shared by every box.

#include <QIcon>

inline constexpr int kBookTabImageWidth = 17;
inline constexpr int kBookTabImageHeight = 13;

// The picture of the tab (0..7); any other index gets an empty picture.
const QIcon& bookTabImage(int tab);
