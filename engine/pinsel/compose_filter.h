#pragma once
// Runs a pixel filter inside the coverage (blur, sharpen, tone and mosaic brushes).

#include "engine/pinsel/compose.h"

namespace JQ::Pinsel {

class Filter;

class ComposeFilter : public Compose {
  public:
    Filter* filter = nullptr;  // not owned

    void beginPreview(Engine& engine) override;
    void beginCommit(Engine& engine, int32_t arg) override;
    bool previewIsFinal(Engine& engine) override;
    bool begin(DocImageState* doc, Engine& engine) override;
    void apply(DocImageState* doc, Engine& engine, FBitmap* coverage, const BoundRect* clip,
               int32_t reserved, int32_t sourceRecord) override;
    void widenRect(BoundRect& rect) override;
};

}  // namespace JQ::Pinsel
