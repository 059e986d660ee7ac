#pragma once
// The pen pages' number font: the cells' and previews' "ＭＳ ゴシック" of about 9.6 pixels (their
// other texts use the panel's font).

#include <QFont>

QFont penNumberFont();
