#include "engine/color/tiles/cmyk_method.h"

#include <atomic>

namespace JQ {

namespace {
// Read by the filter worker while the interface thread leaves the document alone.
std::atomic<int32_t> g_cmykMethod{8};
}  // namespace

void setCmykMethod(int32_t depth) {
    g_cmykMethod.store(depth, std::memory_order_relaxed);
}

int32_t cmykMethod() {
    return g_cmykMethod.load(std::memory_order_relaxed);
}

}  // namespace JQ
