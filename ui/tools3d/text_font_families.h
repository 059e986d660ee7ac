#pragma once
// The faces the 3D text wizard offers: the families fontconfig reports as TrueType (no vertical
// '@' names), plus the Japanese system face names whose IPA stand-in is installed, so the
// default face passes the wizard's font check. UTF-8, sorted, each once.

#include <QStringList>

QStringList textFontFamilies();
