#pragma once
// The 8-bit plane class that the plane factory and the archive reader create (kind code
// 6). It adds nothing to its template member but its type identity.

#include "engine/bitmap/planes/plane_nbit.h"

namespace JQ {

class FBitmap8Bit : public FBitmapNBit<PixBlk8, 8> {
  public:
    using FBitmapNBit<PixBlk8, 8>::FBitmapNBit;
    ~FBitmap8Bit() override;
};

}  // namespace JQ
