#pragma once
// A file's layers loaded into the document's current folder, above the current layer, fitted to
// the folder's size and converted to the document's colour model and depth. The step records
// its path.

#include "document/commands/doc_worker_call.h"

class CZudDoc;

inline constexpr char kLayerLoadTitle[] = "ﾚｲﾔ読み込み";

// The block (260 bytes, or the path and its NUL when longer) holds the path, NUL-terminated; one
// without a NUL is refused.
int runLayerLoad(CZudDoc& doc, const DocWorkerCall& call);
