#pragma once
// Erases the target to transparency where covered, or paints white (or the erase source) where
// the layer has no editable transparency.

#include <memory>

#include "engine/pinsel/compose.h"

namespace JQ::Pinsel {

class ComposeErase : public Compose {
  public:
    FBitmap* eraseSource = nullptr;  // painted instead of white when set
    std::unique_ptr<FBitmap> white;  // all four channels 0xFFFF
    int32_t eraseToTransparency = 1;

    ComposeErase();
    ~ComposeErase() override;

    bool begin(DocImageState* doc, Engine& engine) override;
    void apply(DocImageState* doc, Engine& engine, FBitmap* coverage, const BoundRect* clip,
               int32_t reserved, int32_t providerArg) override;
};

}  // namespace JQ::Pinsel
