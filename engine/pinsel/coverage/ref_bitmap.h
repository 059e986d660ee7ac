#pragma once
// A reference to a layer that a tool object does not own (the clone source, the flood forms'
// reference layer). It listens to the layer and lets go of it by itself when the layer is
// destroyed or taken out of its parent, so it never outlives it.

#include <cstdint>

#include "engine/bitmap/node/fb_stat.h"

namespace JQ::Pinsel {

class RefBitmap : public FBStat {
  public:
    FBitmap* bitmap = nullptr;  // not owned; while set, this is in its listener list

    RefBitmap() = default;
    RefBitmap(const RefBitmap&) = delete;
    RefBitmap& operator=(const RefBitmap&) = delete;
    ~RefBitmap() override;

    // Leaves the held bitmap's list, joins the new one's (null: none).
    void set(FBitmap* b);
    // Lets go on "destroyed" and "taken out" from the held bitmap itself; events of its
    // children, heard through the tree, change nothing.
    void event(int32_t code, FBitmap* source, void* argument, int32_t index, int32_t extra1,
               int32_t extra2) override;
};

}  // namespace JQ::Pinsel
