#pragma once
// The 16-bit plane class that the plane factory and the archive reader create (kind code
// 7). It adds nothing to its template member but its type identity.

#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

class FBitmap16Bit : public FBitmapNBit<PixBlk16, 16> {
  public:
    using FBitmapNBit<PixBlk16, 16>::FBitmapNBit;
    ~FBitmap16Bit() override;
};

}  // namespace JQ
