#pragma once
// The order of a texture folder's file list: by name ignoring case, so "a.BMP", "B.bmp" and
// "c.png" read alphabetically whatever the letters' case and the locale; names that differ only
// in case keep a fixed order between them (capitals first).

#include <QString>
#include <QStringList>

bool textureFileBefore(const QString& a, const QString& b);
void sortTextureFiles(QStringList& names);
