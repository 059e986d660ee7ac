/*
 * Adapts the scroll kernel to the engine's planes: it describes the work rectangle as source and
 * destination planes starting at its top left pixel, and marks the rectangle only when the kernel
 * reports that it wrote.
 */
#include "filters/engines/filter_scroll_engine.h"

#include <vector>

void FilterScrollWithData::render(JQ::Pinsel::Engine&, const BoundRect& work) {
    if (!work.valid()) return;
    const int64_t at = pixIndex({work.left, work.top});
    std::vector<uint16_t*> from, to;
    // The kernel only reads its source planes.
    for (const uint16_t* plane : srcPlanes) from.push_back(const_cast<uint16_t*>(plane) + at);
    for (uint16_t* plane : dstPlanes) to.push_back(plane + at);
    // Both edges are inclusive: left 10 and right 19 make 10 columns.
    const int32_t width = work.right - work.left + 1;
    const int32_t height = work.bottom - work.top + 1;
    const auto rowStride = static_cast<int32_t>(stride);
    // The channel lists are only viewed through spans, so both vectors must live until the kernel
    // returns.
    const ScrollPlanes source{width,
                              height,
                              rowStride,
                              from,
                              const_cast<uint16_t*>(srcOpacity) + at,
                              const_cast<uint16_t*>(maskPlane) + at};
    const ScrollPlanes destination{width, height, rowStride, to, dstOpacity + at, nullptr};
    if (kernel_.render(source, destination)) markRect(work, true);
}
