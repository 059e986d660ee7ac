#pragma once
// Layer trees to and from byte archives. A record is the kind code (from level 1 on: kind + 8192
// and the body's byte length), then the common layer record, the kind's own part, the plane
// list, the child list and an optional-block slot. Records are staged in a ChainArc so that
// their length can precede them.
//
// Reading is bounded: every count and length is checked against what the archive still holds
// and against limits before anything is allocated, a known length bounds its record, nesting
// stops at kMaxRecordNesting, and a malformed record throws JQ::Err 100005 after deleting what
// was built of it.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

inline constexpr int32_t kExtendedKindOffset = 8192;
inline constexpr int32_t kPathListMarker = 99999900;
inline constexpr int32_t kMaxRecordNesting = 256;
// The program's largest canvas or layer side: a record declaring a wider or taller node is
// refused before its node is made or its tiles are walked.
inline constexpr int32_t kMaxLayerSide = 15000;
// The most paths a document's path list may hold in a file: a longer list is refused when read,
// so the document's save refuses to write one.
inline constexpr int32_t kMaxDocumentPaths = 1 << 16;
// Paths of documents' path lists that reads on this thread dropped since the caller last set it
// to 0: a record the path reader cannot keep costs that path only, and its caller tells the user.
int32_t& droppedDocumentPaths();
// Set by a read on this thread that refused a document for holding more than kMaxDocumentPaths
// paths, until the caller clears it: the refusal then says why.
bool& documentPathsOverLimit();

// Entry tags before an optional record.
enum RecordEntryTag : int32_t {
    entryNone = 0,
    entryRecord = 1,
    entryShared = 2,  // an opacity plane that belongs to another bitmap: not stored
};

// The layer writer (FBitmap::save): the node's complete record.
void saveLayer(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress);

// Reads one record; null for a kind without a reader (its bytes skipped when its length is
// known). The caller owns the result.
std::unique_ptr<FBitmap> createFromArc(ARCBase& arc, FBitmap::Progress* progress);

// Entry tag 0 gives null, 1 a record; any other tag throws 100005.
std::unique_ptr<FBitmap> readOptional(ARCBase& arc, FBitmap::Progress* progress);

// The two lists closing every record: plane slots and children, each followed by a slot.
void writePlanesAndChildren(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress);
void readPlanesAndChildren(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress);

// Reads one optional-block slot (end marker, or block marker, length and bytes skipped).
void skipOptionalBlock(ARCBase& arc);

// Installs saveLayer as the nodes' writer (FBitmapServices::saveLayer). Calling it again
// changes nothing.
void installArchiveServices();

}  // namespace JQ
