#pragma once
// JQiFltScan: counts opaque, transparent and partly transparent pixels of its
// upstream before a save.
#include "imgcore/core/filter.h"

class JQiFltScan : public iFLT {
  public:
    using iFLT::iFLT;
    // Only COPY_FLIP and COPY_FLIP_READ of the mode are used.
    int setup(ScanResult_t* result, int mode, const COLOR_t& background);
    int run(const PixLink_t& sink, XferPath path) override;

  private:
    ScanResult_t* m_result = nullptr;
    int m_mode = 0;
    COLOR_t m_bkg;
};
