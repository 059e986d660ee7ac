// Tile caches of a 10000 x 10000 image (157 x 157 tiles): marking rectangles and finding the
// few marked tiles of a mostly clean map.
#include <benchmark/benchmark.h>

#include "engine/bitmap/planes/bitmap_cache.h"

namespace {

using JQ::FBitmap;

void BM_CacheMarkRect(benchmark::State& state) {
    FBitmap::Cache cache(157, 157);
    BoundRect r;
    r.set(37, 1000, 9000, 1800, false);
    bool flag = false;
    for (auto _ : state) {
        cache.markRect(r, flag);
        flag = !flag;
        benchmark::DoNotOptimize(cache.map);
    }
}
BENCHMARK(BM_CacheMarkRect);

void BM_CacheFindSparse(benchmark::State& state) {
    FBitmap::Cache cache(157, 157);
    cache.markAll(false);
    for (int i = 0; i < 20; ++i) cache.markTile({(i * 37) % 157, (i * 53) % 157}, true);
    BoundRect all;
    all.set(0, 0, 156, 156, false);
    for (auto _ : state) {
        int found = 0;
        IntPoint pos{0, 0};
        while (cache.findNextMarked(pos, {0, 0}, all)) {
            ++found;
            if (++pos.x > 156) pos = {0, pos.y + 1};
            if (pos.y > 156) break;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CacheFindSparse);

}  // namespace
