/*
 * Builds a map of how far each filled pixel of a shape lies from the shape's edge. It copies the
 * first plane's samples within the content bounds, collects the edge pixels as seeds and lets a
 * queue spread from them over neighbouring filled pixels, each entry carrying the seed it came
 * from. Squared distances are compared during the spread; a last pass turns them into scaled
 * distances and finds the largest.
 */
#include "engine/storage/gradient/edge_distance.h"

#include <cmath>
#include <deque>
#include <vector>

namespace JQ {

namespace {

struct WaveEntry {
    int32_t x, y;
    int32_t seedX, seedY;
};

// Middle first, then each half the same way: the wave starts evenly around the edge.
void enqueueBisected(const std::vector<IntPoint>& seeds, size_t lo, size_t hi,
                     std::deque<WaveEntry>& wave) {
    while (lo < hi) {
        // Five seeds are queued in the order 2, 0, 1, 3, 4. Only the left half recurses and the
        // loop takes the right one, so the depth grows with the logarithm of the seed count.
        const size_t mid = lo + (hi - lo - 1) / 2;
        const IntPoint s = seeds[mid];
        wave.push_back({s.x, s.y, s.x, s.y});
        enqueueBisected(seeds, lo, mid, wave);
        lo = mid + 1;
    }
}

}  // namespace

void setShapeDistance(FBitmapGrad& grad, FBitmap& shape, FBitmap::Progress* progress) {
    EdgeDistanceMap& map = gradientDrawing(grad).distance;
    // Cleared before the early returns, so that each of them leaves no map instead of an outdated
    // one.
    map = EdgeDistanceMap{};
    if (grad.shape != FBitmapGrad::shapeEdgeDistance) return;
    BoundRect bounds;
    shape.contentBounds(bounds, 0);
    if (!bounds.valid()) return;
    bounds.normalize();
    const int32_t w = bounds.width();
    const int32_t h = bounds.height();
    if (w <= 0 || h <= 0) return;

    const auto cellCount = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<uint16_t> samples(cellCount, 0);
    std::vector<uint16_t*> rows(static_cast<size_t>(std::max(1, shape.planeCount())));
    // getRow gets a buffer for each plane, but only plane 0 is used; the others share scratch rows
    // that each line overwrites.
    std::vector<std::vector<uint16_t>> extra(rows.size() - 1,
                                             std::vector<uint16_t>(static_cast<size_t>(w)));
    for (int32_t y = 0; y < h; ++y) {
        rows[0] = samples.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (size_t p = 1; p < rows.size(); ++p) rows[p] = extra[p - 1].data();
        shape.getRow({bounds.left, bounds.top + y}, w, rows.data());
    }
    auto at = [&](int32_t x, int32_t y) {
        return samples[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };

    std::vector<IntPoint> seeds;
    seeds.reserve(20000);
    int32_t total = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (at(x, y) == 0) continue;
            ++total;
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // The border test comes first, so the neighbour lookups after it stay inside the
            // samples.
            if (border || at(x - 1, y) == 0 || at(x + 1, y) == 0 || at(x, y - 1) == 0 ||
                at(x, y + 1) == 0)
                seeds.push_back({x, y});
        }
    }

    std::vector<uint32_t> cells(cellCount, EdgeDistanceMap::kNoDistance);
    if (progress) progress->begin(total, nullptr);
    std::deque<WaveEntry> wave;
    enqueueBisected(seeds, 0, seeds.size(), wave);
    while (!wave.empty()) {
        const WaveEntry e = wave.front();
        wave.pop_front();
        // Neighbours are queued unchecked, so those outside the bounds or on empty pixels are
        // dropped here.
        if (e.x < 0 || e.y < 0 || e.x >= w || e.y >= h || at(e.x, e.y) == 0) continue;
        const int64_t dx = e.seedX - e.x;
        const int64_t dy = e.seedY - e.y;
        // The cap stays one below kNoDistance, which marks a cell not reached yet.
        const auto squared =
            static_cast<uint32_t>(std::min<int64_t>(dx * dx + dy * dy, 0xFFFFFFFE));
        uint32_t& cell =
            cells[static_cast<size_t>(e.y) * static_cast<size_t>(w) + static_cast<size_t>(e.x)];
        // Only a strictly smaller distance is stored and passed on. This lets a nearer seed
        // correct a cell reached earlier and also makes the wave come to an end.
        if (squared >= cell) continue;
        if (cell == EdgeDistanceMap::kNoDistance && progress) progress->step(1);
        cell = squared;
        wave.push_back({e.x - 1, e.y, e.seedX, e.seedY});
        wave.push_back({e.x + 1, e.y, e.seedX, e.seedY});
        wave.push_back({e.x, e.y - 1, e.seedX, e.seedY});
        wave.push_back({e.x, e.y + 1, e.seedX, e.seedY});
    }
    if (progress) progress->end();

    double largest = 0;
    for (uint32_t& cell : cells) {
        if (cell == EdgeDistanceMap::kNoDistance) continue;
        const double distance = std::sqrt(static_cast<double>(cell));
        largest = std::max(largest, distance);
        // A pixel 3 across and 4 down from its seed has the square 25, distance 5 and cell 81920.
        // The cap again keeps clear of kNoDistance, while largest stays in unscaled pixels.
        cell = static_cast<uint32_t>(std::min(distance * 16384.0, 4294967294.0));
    }
    map.cells = std::move(cells);
    map.width = w;
    map.height = h;
    map.origin = {bounds.left, bounds.top};
    map.largest = static_cast<float>(largest);
}

}  // namespace JQ
