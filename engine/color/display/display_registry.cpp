#include "engine/color/display/display_registry.h"

#include "engine/bitmap/runtime/jq_array.h"
#include "engine/color/display/display_tile_pool.h"

namespace JQ {

namespace {

Array<DisplayView*>& registry() {
    static Array<DisplayView*> views(0, 16);
    return views;
}

bool registered(const DisplayView* view) {
    const Array<DisplayView*>& views = registry();
    for (int32_t i = 0; i < views.count; ++i)
        if (views[i] == view) return true;
    return false;
}

int32_t& cacheSize() {
    static int32_t size = kDefaultDisplayCacheSize;
    return size;
}

}  // namespace

void addDisplayView(DisplayView* view) {
    registry().add(view);
}

void removeDisplayView(DisplayView* view) {
    Array<DisplayView*>& views = registry();
    for (int32_t i = 0; i < views.count; ++i) {
        if (views[i] == view) {
            views.removeRange(i, 1);
            return;
        }
    }
}

void notifyDisplayViews() {
    // The walk goes over a copy, so views may (un)register while it runs; a view removed before
    // its turn may already be destroyed and is skipped.
    const Array<DisplayView*> snapshot(registry());
    for (int32_t i = 0; i < snapshot.count; ++i)
        if (registered(snapshot[i])) snapshot[i]->displayChanged();
}

int32_t displayViewCount() {
    return registry().count;
}

int32_t displayCacheSize() {
    return cacheSize();
}

void setDisplayCacheSize(int32_t count) {
    if (count != cacheSize()) applyDisplayCacheSize(count);
}

void applyDisplayCacheSize(int32_t count) {
    cacheSize() = count;
    displayTilePool().resize(count);
}

}  // namespace JQ
