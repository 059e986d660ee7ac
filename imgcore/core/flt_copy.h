#pragma once
// JQiFltCopy: the last stage of every chain; pushes each row into the sink in the
// chosen layout, flipping, mirroring and handling transparency on the way.
#include "imgcore/core/filter.h"

class JQiFltCopy : public iFLT {
  public:
    using iFLT::iFLT;
    int setMode(int mode, const COLOR_t& background);
    int run(const PixLink_t& sink, XferPath path) override;

  private:
    int m_mode = 0;
    COLOR_t m_bkg;
};
