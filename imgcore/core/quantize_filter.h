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

  private:
    void collect(Octree& tree);

    int m_method = QUANT_OCTREE;
    COLOR_t m_background;
    QuantizeInfo_t* m_record = nullptr;  // not owned
};
