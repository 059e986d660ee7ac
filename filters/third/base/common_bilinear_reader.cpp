/*
 * Folds the engine's origin into one offset, so a lookup needs only y * stride + x + offset: with
 * originIndex 0, top 2, left 3 and stride 10 the offset is -23, and point (3, 2) lands on index 0.
 */
#include "filters/third/base/common_bilinear_reader.h"

CommonBilinearReader::CommonBilinearReader(const FilterCommonFunction& engine)
    : opacity_(engine.srcOpacity),
      stride_(engine.stride),
      valid_(engine.workRect.valid()),
      left_(engine.workRect.left),
      top_(engine.workRect.top),
      right_(engine.workRect.right),
      bottom_(engine.workRect.bottom),
      sampleWidth_(engine.sampleWidth),
      sampleHeight_(engine.sampleHeight),
      xLimit_(static_cast<float>(engine.sampleWidth)),
      xLast_(static_cast<float>(engine.sampleWidth - 1)),
      yLimit_(static_cast<float>(engine.sampleHeight)),
      yLast_(static_cast<float>(engine.sampleHeight - 1)) {
    // A negative count must become 0 before the cast, or it would wrap to a huge size.
    const auto channels = static_cast<size_t>(std::max(engine.channelCount, 0));
    planes_.assign(engine.srcPlanes.begin(),
                   engine.srcPlanes.begin() +
                       static_cast<std::ptrdiff_t>(std::min(channels, engine.srcPlanes.size())));
    // pixIndex: (y - top) * stride + originIndex + (x - left).
    offset_ = engine.originIndex - int64_t{top_} * stride_ - left_;
}
