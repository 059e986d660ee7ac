#pragma once
// JQiFltQuantize: the palette builder. run() reads the whole upstream once (for the octree
// methods) and fills the palette record by its method.
#include "imgcore/core/color_reduce.h"
#include "imgcore/core/filter.h"

class Octree;

class JQiFltQuantize : public iFLT {
  public:
    JQiFltQuantize(const PixCaps_t& caps, const PixInfo_t& out, const PixLink_t& upstream,
                   Progress_t& progress);

    int setup(int method, const COLOR_t& background, QuantizeInfo_t* record);
    // Fills the record; sink and path are not used. Unknown methods do nothing.
    int run(const PixLink_t& sink, XferPath path) override;
    // The octree methods when the upstream holds no more colours than their tree keeps: the
    // palette then holds each colour exactly. False, the record untouched, for other methods
    // and as soon as a colour too many is met (the reading stops there).
    bool runExact();

  private:
    // Adds every visible pixel; with `distinct` the tree never merges and the reading stops
    // (false) at the first colour it has no room for.
    bool collect(Octree& tree, bool distinct);

    int m_method = QUANT_OCTREE;
    COLOR_t m_background;
    QuantizeInfo_t* m_record = nullptr;  // not owned
};
