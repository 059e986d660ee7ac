#pragma once
// The order of a folder's file list on the panel's pages (textures, tones, hose images): by name
// ignoring case, so "a.BMP", "B.bmp" and "c.png" read alphabetically whatever the letters' case
// and the locale; names that differ only in case keep a fixed order between them (capitals
// first).

#include <QString>
#include <QStringList>

bool fileNameBefore(const QString& a, const QString& b);
void sortFileNames(QStringList& names);
