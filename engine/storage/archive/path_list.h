#pragma once
// The document's path list of a root record. Path records carry no length of their own, so a
// record whose inner lengths lie cannot be stepped over where it stands; the root record's own
// length can be trusted, and from the end of the record the reader finds where the list ends and
// where the records after the damaged one begin. One bad record then costs that path only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

struct PathListRead {
    // In list order; a path the reader dropped leaves a null entry, so indexes still name the
    // same records.
    std::vector<std::unique_ptr<FStroke::Basis>> paths;
    // After a damaged record: the rest of the record in memory, from the list's closing slot on;
    // the record's own archive is then read to its end. Null when the list read in place.
    std::unique_ptr<ARCBase> rest;
};

// Reads count path records through the installed path reader; each dropped path is added to
// droppedDocumentPaths(). A record that cannot be read is skipped as described above when the
// archive knows where the record ends; otherwise, or when the record's end does not close the
// list, throws 100005.
PathListRead readPathList(ARCBase& arc, int32_t count);

}  // namespace JQ
