#pragma once
// Installs the node services the tree code provides (FBitmap::services()). Called once at
// start-up before nodes are read; calling it again changes nothing.

namespace JQ {

void installTreeServices();

}  // namespace JQ
