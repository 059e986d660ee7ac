#pragma once
// The file dialog's text rules: names in the file-name field, the size of a buffer for
// several names, and the remembered extension field.
#include <cstddef>
#include <string>

inline constexpr int MAX_PATH_BYTES = 260;

// Counts the names in a file-name field: spaces are skipped; a name in double quotes runs
// to the next quote (unclosed: -1); any other name runs to the end, spaces included. Names of
// any length count (what the system cannot take is refused by its path, with its own message);
// empty quoted names are not counted. The name at position `index` goes to `name` (emptied
// first) when it is not null.
int parseSpecs(const char* names, int index, std::string* name);

// The bytes a buffer of up to `maximum` names needs ((maximum + 1) x 260); 0 when the count
// is not positive or the size would not fit the buffer's int length.
int fileBufferSize(int maximum);

// Copies a type's first extension into the remembered four-byte field: at most three
// characters and the NUL, whatever the extension's length.
void storeRememberedExtension(char (&field)[4], const char* extension);
