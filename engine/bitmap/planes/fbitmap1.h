#pragma once
// The 1-bit plane class that the plane factory and the archive reader create (kind code
// 5). It adds nothing to its template member but its type identity.

#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

class FBitmap1Bit : public FBitmapNBit<PixBlk1, 1> {
  public:
    using FBitmapNBit<PixBlk1, 1>::FBitmapNBit;
    ~FBitmap1Bit() override;
};

}  // namespace JQ
