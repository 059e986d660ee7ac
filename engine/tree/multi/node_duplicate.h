#pragma once
// Copies of any node: a converted copy with the layer's attributes, companions and children
// (FBitmap::duplicateAs), a same-kind copy with the same pixels (FBitmap::duplicate), and the
// conversion every kind falls back on. Free functions here because they need the multi-plane
// kinds and the compositing, which sit above the node.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// node's convert with the same arguments, then compose mode, opacity, name, offset,
// visibility, lock, extent rule and display colour carried over, and a copy of the layer's own
// path (a text layer stays one); with the flags also the opacity plane, the mask and the
// children (edit-list members only with withEditList, their copies then listed in the copy's
// root), each duplicated the same way. A root's copy is the context of everything below it. On
// an error the partial copy is deleted and the error passes on.
FBitmap* duplicateAs(FBitmap& node, FBitmap* context, int32_t model, int32_t bits, bool withOpeque,
                     bool withMask, bool withChildren, bool withEditList);

// A node of the same kind, size and tag with the same pixels, display colour and offset (and
// opacity plane with withOpeque); null when the kind makes no empty node.
FBitmap* duplicate(FBitmap& node, bool withOpeque);

// The conversion of every kind that does not convert itself: an empty node of the same kind
// and size (FBitmapServices::convert).
FBitmap* convertToEmpty(FBitmap& node, FBitmap* context, int32_t model, int32_t bits,
                        bool withOpeque, bool withMask, bool withChildren, bool withEditList);

}  // namespace JQ
