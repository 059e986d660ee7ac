#pragma once
// Fonts of the pen pages. penPanelFont stands in for the panel window's shared small font until
// that lands; penNumberFont is the cells' and previews' "ＭＳ ゴシック" of about 9.6 pixels.

#include <QFont>

QFont penPanelFont();
QFont penNumberFont();
