#pragma once
// Builds a node's opacity tile from its parts: the first part is stored, later ones multiply in.
// Shared by the full-size and the zoomed-out opacity reads.

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

class OpacityBuilder {
  public:
    explicit OpacityBuilder(PixBlk16& out) : out_(out) {}
    bool isSet() const { return set_; }
    bool empty() const { return out_.isUniform(0); }
    void set(const PixBlk16& part) {
        out_ = part;
        set_ = true;
    }
    void combine(const PixBlk16& part) {
        if (set_)
            out_.intersect(part);
        else
            set(part);
    }
    void markSet() { set_ = true; }

  private:
    PixBlk16& out_;
    bool set_ = false;
};

}  // namespace JQ
