#pragma once
// Paths are taken whole or not at all: one the system cannot open (as long as PATH_MAX with its
// NUL, or with a name past 255 bytes) is refused before anything is read or written, with a text
// that names it, never cut to a shorter path that may name another file.

// Null when the path can be used; otherwise the refusal's text, naming the path. The text lives
// until the next call on this thread.
const char* unusablePathText(const char* path);

// Raises ImageLIB::Err IXERR_OPEN with that text when the path cannot be used.
void requireUsablePath(const char* path);
