#pragma once
// A layer's path slot. Until the path package reads paths, a stored path's content is kept as
// its bytes in an opaque holder and written back unchanged.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

class StoredPathContent : public FStroke::Basis {
  public:
    explicit StoredPathContent(std::vector<uint8_t> bytes) : content(std::move(bytes)) {}
    void setEditable(bool isEditable) override { editable = isEditable; }
    int32_t refreshUnits() override { return 0; }
    Basis* clone() const override { return new StoredPathContent(content); }

    std::vector<uint8_t> content;  // the path content as stored, without its length
    bool editable = true;
};

// Level 0: the end marker. Level 1 on: the block marker, then 0 without a path, or the content
// length + 4, the content and an empty skip block.
void writePathSlot(ARCBase& arc, const FStroke::Basis* path);

// Null without a path; throws 100005 for any other marker.
std::unique_ptr<FStroke::Basis> readPathSlot(ARCBase& arc);

// A path content as the path slot and the root's list store it.
void writePathContent(ARCBase& arc, const FStroke::Basis& path);

}  // namespace JQ
