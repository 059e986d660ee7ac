#pragma once
// Paths are taken whole or not at all: one the system cannot open (as long as PATH_MAX with its
// NUL, or with a name past 255 bytes) is refused before anything is read or written, with a text
// that names it, never cut to a shorter path that may name another file. A save writes a
// temporary beside its target first, so a path to be written must leave room for that one too.

#include "imgcore/core/imgcore_api.h"

// Null when the path can be used; otherwise the refusal's text, naming the path. The text lives
// until the next call on this thread.
IMGCORE_API const char* unusablePathText(const char* path);
// The same for a path to be written: its save temporary must fit the system's limits too.
IMGCORE_API const char* unwritablePathText(const char* path);

// Raise ImageLIB::Err IXERR_OPEN with that text when the path cannot be used.
IMGCORE_API void requireUsablePath(const char* path);
IMGCORE_API void requireWritablePath(const char* path);
