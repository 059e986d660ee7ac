#pragma once
// Installs the storage code's implementations into the tree's service table at start-up.

namespace JQ {

void installStorageServices();

}  // namespace JQ
