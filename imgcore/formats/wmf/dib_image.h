// Device-independent bitmaps of metafile records (blits, pattern brushes) as images.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

// The bitmap whose BITMAPINFO is `info` and whose rows are `bits` (both untrusted): 1, 4, 8,
// 16, 24 or 32 bits per pixel, uncompressed or with bit fields. Rows are returned top first.
// A null image when the header is not understood or the bits are short. `bottomUp`, when
// given, tells whether the file stored the bottom row first (the origin of DIB source areas).
QImage dibToImage(std::span<const uint8_t> info, std::span<const uint8_t> bits,
                  bool* bottomUp = nullptr);
// The same for a packed DIB: the header, the colours, then the rows.
QImage packedDibToImage(std::span<const uint8_t> dib, bool* bottomUp = nullptr);
