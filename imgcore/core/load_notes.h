#pragma once
#include "imgcore/core/imgcore_api.h"
// What a load learnt about its file without refusing it. A handler that delivers the part of a
// damaged file it could read (a GIF whose image data the file cuts short) notes it here; each of
// ImageLIB's loads clears the note as it starts, so a caller asks right after its own load and
// tells the user that the picture it shows may be incomplete. The note is kept per thread: the
// open dialog's preview thread loads on its own.

namespace ImgLoadNotes {

void clear();
// The file is damaged; what it holds was delivered.
void noteDamaged();
IMGCORE_API bool damaged();

}  // namespace ImgLoadNotes
