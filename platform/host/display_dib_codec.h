#pragma once
// The clipboard's DIB conversions done by the display code (paste, copy over white, info).

#include "platform/host/clipboard_dib.h"

namespace JQ {

ClipboardDibCodec displayDibCodec();

}  // namespace JQ
