#pragma once
// The font of every text in the command panel's boxes: the substituted "ＭＳ Ｐゴシック" at
// 8640 / dpi tenths of a point, so its characters keep one pixel height at any resolution.

#include <QFont>
#include <cstdint>

// The size in tenths of a point for a screen of dpi logical pixels per inch (90 at 96).
int32_t panelFontTenths(double dpi);
// The font for the primary screen, made on first use and kept for the program's life.
const QFont& panelFont();
