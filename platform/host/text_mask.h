#pragma once
// A text drawn white on black in the default font, without antialiasing, as an 8-bit plane:
// 65535 where the text lies, 0 elsewhere. The plane is owned by the caller.

#include <QString>

namespace JQ {

class FBitmap;

FBitmap* drawTextMask(const QString& text);

}  // namespace JQ
