#pragma once
// The built-in point filters' registration with the archive factory.

namespace JQ::Pinsel {

// Adds the point filters' rows to the archive factory's table.
void registerPointFilters();

}  // namespace JQ::Pinsel
