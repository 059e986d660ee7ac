#pragma once
// Bitmap 523: the blend-mode names as pictures, one 57 x 9 row per mode in the order of the
// blend-mode menu, drawn here in black on white.

#include <QImage>
#include <QStringList>

inline constexpr int kBlendNameStripId = 523;
inline constexpr int kBlendNameWidth = 57;
inline constexpr int kBlendNameRowHeight = 9;
inline constexpr int kBlendNameRows = 16;

// The blend modes' names in menu order.
const QStringList& blendModeNames();
const QImage& blendNameStrip();
