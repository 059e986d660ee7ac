#pragma once
// How the process keeps the memory of freed tiles. A document's tiles come in chunks of a
// quarter megabyte; left to the C library, freed chunks go back to the system (chunks are
// mapped one by one, or the heap is trimmed once a document closes), and the next document
// takes them again page by page. Where page faults are slow that costs more than the load
// itself, and it varies with what the heap held before. Tile memory is therefore taken from the
// heap and stays with the process, for the next document, up to kKeptFreeBytes.

#include <cstddef>

inline constexpr size_t kHeapMappedFrom = size_t{4} << 20;  // larger blocks are mapped alone
inline constexpr size_t kKeptFreeBytes = size_t{512} << 20;

// Applies the policy once per process; later calls do nothing.
void keepFreedTileMemory();
