#pragma once
// Rebuilds a filter from its archive form. The readers live in a table keyed by class name
// (letter case ignored); each filter family adds its rows through registerFilterReader from
// its registration function, which registerBuiltinFilters calls.

#include <memory>

#include "engine/pinsel/filter.h"

namespace JQ::Pinsel {

// Longest class name (with its terminating zero) the factory accepts.
inline constexpr int32_t kFilterNameLimit = 256;

// Reads one class from its body (the base part first); throws 100005 on a malformed body.
using FilterReader = std::unique_ptr<Filter> (*)(ARCBase& body);

// Adds or replaces the row of a class name.
void registerFilterReader(const char* name, FilterReader reader);
// The reader of a name (case ignored; an empty name matches none), or null.
FilterReader findFilterReader(const char* name);
// Registers every built-in family once; the factory calls it itself.
void registerBuiltinFilters();

// Reads name length, name, body length and body; builds the named class from the body, or
// skips the body of an unknown name and returns null. Name length outside 0..256 or a body
// length outside 0..remaining raises 100005; a failed read leaves no object.
std::unique_ptr<Filter> createFilterFromArchive(ARCBase& archive);

// Writes a filter and reads it back through the factory (an archive of the given level).
std::unique_ptr<Filter> rebuildFilter(Filter& filter, int32_t formatLevel);

}  // namespace JQ::Pinsel
