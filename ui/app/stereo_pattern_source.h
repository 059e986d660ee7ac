#pragma once
// The stereogram's pattern picture as the program reads it: the record keeps the path in CP932,
// the picture is read by the shell's bitmap loader on the UI thread under the wait cursor, while
// the filter's worker waits for it.

#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"

// Null when the path is not valid CP932 or the file cannot be read (the filter then leaves the
// picture unchanged). Callable from any thread.
std::unique_ptr<JQ::FBitmap> loadStereoPatternPicture(const std::string& cp932Path);

// Hands loadStereoPatternPicture to the stereogram filter; called once at program start.
void installStereoPatternLoader();
