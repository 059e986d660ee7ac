#pragma once
// The print preview bar's 18 x 18 button pictures, drawn here: 404 next page, 405 one page,
// 406 previous page, 411 print, 412 the whole tiled area.

#include <QIcon>

inline constexpr int kPreviewIconSide = 18;

QIcon previewIcon(int id);
