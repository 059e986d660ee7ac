#pragma once
// Whether a file lies on a fixed local disk: the readers memory-map only such files.

// False for a relative path, a missing one, and a network or removable-media file system.
bool isFixedDrive(const char* path);
