// Text of metafile records: the bytes of a font's character set, or UTF-16LE.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

// Bytes in the code page of a LOGFONT character set (Shift-JIS for 128, else Windows-1252).
QString decodeCharsetText(std::span<const uint8_t> bytes, int charset);
// UTF-16LE code units.
QString decodeUtf16Text(std::span<const uint8_t> bytes);
// The family to draw a LOGFONT face with: the Japanese Windows faces become the IPA fonts
// (proportional "Ｐ" faces their proportional twins); other names are kept.
QString fontFamilyFor(const QString& face);
