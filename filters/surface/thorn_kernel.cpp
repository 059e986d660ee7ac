#include "filters/surface/thorn_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/common/runtime_random.h"

namespace {

// One grid axis: the first cell's start and the count of cells over an extent.
void thornAxis(int32_t extent, int32_t size, int32_t& start, int32_t& count) {
    start = (extent / 2 - size / 2) % size - size;
    count = extent / size + (extent % size != 0 ? 1 : 0) + (2 * std::abs(start) >= size ? 1 : 0);
}

bool thornInside(const SurfacePlanes& p, int32_t x, int32_t y) {
    return x >= 0 && x < p.width && y >= 0 && y < p.height;
}

// Mixes the current colour of pixel (x, y) towards c by weight w (colour only, never opacity).
inline void thornBlend(const SurfacePlanes& p, int32_t x, int32_t y,
                       const std::array<uint16_t, 3>& c, double w) {
    if (!thornInside(p, x, y)) return;
    const int64_t at = p.index(x, y);
    const double keep = 1.0 - w;
    for (size_t ch = 0; ch < 3; ++ch) {
        uint16_t& old = p.result[ch][at];
        old = static_cast<uint16_t>(static_cast<double>(c[ch]) * w + old * keep);
    }
}

struct ThornCell {
    std::array<uint16_t, 3> colour{};
    uint16_t opacity = 0;
};

ThornCell thornAverage(const SurfacePlanes& p, int32_t x, int32_t y, int32_t size) {
    ThornCell cell;
    if (p.active && p.active[p.index(x, y)] == 0) return cell;
    std::array<uint64_t, 3> sums{};
    uint64_t opaque = 0, taking = 0, opacity = 0;
    for (int32_t j = 0; j < size; ++j)
        for (int32_t i = 0; i < size; ++i) {
            const int64_t at = p.index(x + i, y + j);
            if (p.coverage[at] == 0) continue;
            ++taking;
            opacity += p.sourceOpacity[at];
            if (p.sourceOpacity[at] == 0) continue;
            ++opaque;
            for (size_t c = 0; c < 3; ++c) sums[c] += p.source[c][at];
        }
    if (opaque != 0)
        for (size_t c = 0; c < 3; ++c) cell.colour[c] = static_cast<uint16_t>(sums[c] / opaque);
    if (taking != 0) cell.opacity = static_cast<uint16_t>(opacity / taking);
    return cell;
}

}  // namespace

ThornGrid thornGrid(int32_t width, int32_t height, int32_t cellSize) {
    ThornGrid g;
    thornAxis(width, cellSize, g.x0, g.nx);
    thornAxis(height, cellSize, g.y0, g.ny);
    return g;
}

std::vector<std::array<int32_t, 2>> thornVisitOrder(const ThornGrid& g, int32_t direction) {
    std::vector<std::array<int32_t, 2>> order;
    if (direction == kThornInwards) {
        std::vector<int32_t> rows, columns;
        for (int32_t j = g.ny / 2; j >= 0; --j) rows.push_back(j);
        for (int32_t j = g.ny / 2 + 1; j <= g.ny; ++j) rows.push_back(j);
        for (int32_t i = g.nx / 2 - 1; i >= 0; --i) columns.push_back(i);
        for (int32_t i = g.nx / 2; i <= g.nx; ++i) columns.push_back(i);
        for (int32_t j : rows)
            for (int32_t i : columns) order.push_back({i, j});
    } else if (direction == kThornRandom) {
        constexpr std::array<std::array<int32_t, 2>, 4> kPasses{{{0, 0}, {1, 1}, {0, 1}, {1, 0}}};
        for (const auto& pass : kPasses)
            for (int32_t j = pass[0]; j <= g.ny; j += 2)
                for (int32_t i = pass[1]; i <= g.nx; i += 2) order.push_back({i, j});
    } else {
        std::vector<int32_t> rows, columns;
        for (int32_t j = 0; j < g.ny / 2; ++j) rows.push_back(j);
        for (int32_t j = g.ny - 1; j >= g.ny / 2; --j) rows.push_back(j);
        for (int32_t i = 0; i < g.nx / 2; ++i) columns.push_back(i);
        for (int32_t i = g.nx - 1; i >= g.nx / 2; --i) columns.push_back(i);
        for (int32_t j : rows)
            for (int32_t i : columns) order.push_back({i, j});
    }
    return order;
}

void thornFillTriangle(const SurfacePlanes& p, std::array<std::array<int32_t, 2>, 3> v,
                       const std::array<uint16_t, 3>& colour, uint16_t opacity) {
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    const double xa = v[0][0], xb = v[1][0], xc = v[2][0];
    const int32_t ya = v[0][1], yb = v[1][1], yc = v[2][1];
    const bool ab = yb != ya, ac = yc != ya, bc = yc != yb;
    if (!ab && !ac && !bc) return;
    double m = -1, l = -1;
    for (int32_t y = ya; y <= yc; ++y) {
        if (y < 0 || y >= p.height) continue;
        std::array<double, 3> cross{};
        int32_t n = 0;
        if (ab && y <= (bc ? yb - 1 : yb)) cross[n++] = xa + (xb - xa) * (y - ya) / (yb - ya);
        if (ac) cross[n++] = xa + (xc - xa) * (y - ya) / (yc - ya);
        if (bc && y >= yb) cross[n++] = xb + (xc - xb) * (y - yb) / (yc - yb);
        if (n == 0) continue;
        const double s = n == 1 ? cross[0] : std::min(cross[0], cross[1]);
        const double e = n == 1 ? cross[0] : std::max(cross[0], cross[1]);

        const double u = std::floor(s);
        const double phi = s - u;
        double fillStart = s;
        if (phi != 0 && u >= 0 && u < p.width) {
            thornBlend(p, static_cast<int32_t>(u), y, colour, 1.0 - phi);
            fillStart = s + 1;
        }
        if (m != -1 && std::fabs(s - m) >= 2) {
            const auto count = static_cast<int32_t>(std::fabs(s - m));
            const int32_t row = s <= m ? y - 1 : y;
            const auto first = static_cast<int32_t>(std::floor(std::min(s, m) + 1));
            for (int32_t i = 1; i <= count; ++i)
                thornBlend(p, first + i - 1, row, colour, static_cast<double>(i) / (count + 1));
        }
        const double t = e + 1;
        const double vEnd = std::floor(t);
        const double psi = t - vEnd;
        if (psi != 0 && vEnd >= 0 && vEnd < p.width)
            thornBlend(p, static_cast<int32_t>(vEnd), y, colour, psi);
        const auto lEnd = static_cast<int64_t>(l);
        const auto vInt = static_cast<int64_t>(vEnd);
        if (l != -1 && std::llabs(vInt - lEnd) >= 2) {
            const int64_t count = std::llabs(vInt - lEnd);
            const int32_t row = t >= l ? y - 1 : y;
            const auto first = static_cast<int32_t>(t < l ? std::floor(t) : std::floor(l));
            for (int64_t i = 1; i <= count; ++i)
                thornBlend(p, first + static_cast<int32_t>(i) - 1, row, colour,
                           1.0 - static_cast<double>(i) / static_cast<double>(count + 1));
        }
        const auto from = std::max<int64_t>(0, static_cast<int64_t>(std::floor(fillStart)));
        const auto to = std::min<int64_t>(p.width, vInt);
        for (int64_t x = from; x < to; ++x) {
            const int64_t at = p.index(static_cast<int32_t>(x), y);
            for (size_t ch = 0; ch < 3; ++ch) p.result[ch][at] = colour[ch];
            p.resultOpacity[at] = opacity;
        }
        m = fillStart;
        l = t - 1;
    }
}

ThornKernel::ThornKernel(int32_t cellSize, int32_t strength, int32_t direction)
    : cellSize_(std::clamp(cellSize, 8, 200)),
      strength_(std::clamp(strength, 0, 100)),
      direction_(direction) {}

bool ThornKernel::run(const SurfacePlanes& p, const ThornProgress& progress) const {
    if (p.channels() != 3) return false;
    const int32_t size = cellSize_;
    const ThornGrid g = thornGrid(p.width, p.height, size);
    if (progress.begin) progress.begin(g.nx * g.ny);
    const float k = static_cast<float>(strength_) * 0.01f;
    const float cx = static_cast<float>(p.width) * 0.5f;
    const float cy = static_cast<float>(p.height) * 0.5f;
    // Brightness of the top, left, bottom and right faces: trunc(f x 65535) of 0.2, 0.1, -0.2,
    // -0.1.
    const std::array<int32_t, 4> shade{
        static_cast<int32_t>(0.2f * 65535.0f), static_cast<int32_t>(0.1f * 65535.0f),
        static_cast<int32_t>(-0.2f * 65535.0f), static_cast<int32_t>(-0.1f * 65535.0f)};
    for (const auto& cellAt : thornVisitOrder(g, direction_)) {
        const int32_t x = g.x0 + cellAt[0] * size;
        const int32_t y = g.y0 + cellAt[1] * size;
        const ThornCell cell = thornAverage(p, x, y, size);
        if (cell.opacity != 0) {
            int32_t dx = 0, dy = 0;
            if (direction_ == kThornInwards) {
                dx = static_cast<int32_t>(k * (cx - static_cast<float>(x)));
                dy = static_cast<int32_t>(k * (cy - static_cast<float>(y)));
            } else if (direction_ == kThornRandom) {
                const float a = static_cast<float>(runtimeRandom() % 360) * 3.1415927f / 180.0f;
                const float r = k * std::max(cx, cy);
                dx = static_cast<int32_t>(std::sin(a) * r);
                dy = static_cast<int32_t>(std::cos(a) * r);
            } else {
                dx = static_cast<int32_t>(
                    k * static_cast<float>(x + size / 2 - static_cast<int32_t>(cx)));
                dy = static_cast<int32_t>(
                    k * static_cast<float>(y + size / 2 - static_cast<int32_t>(cy)));
            }
            const int32_t ax = x + size / 2 + dx, ay = y + size / 2 + dy;
            const int32_t left = x, right = x + size, top = y, bottom = y + size - 1;
            const std::array<bool, 4> drawn{ay > top, ax > left, ay < bottom, ax < right};
            const std::array<std::array<std::array<int32_t, 2>, 3>, 4> faces{{
                {{{ax, ay}, {left, top}, {right, top}}},
                {{{ax, ay}, {left, top}, {left, bottom}}},
                {{{ax, ay}, {left, bottom}, {right, bottom}}},
                {{{ax, ay}, {right, top}, {right, bottom}}},
            }};
            for (size_t f = 0; f < 4; ++f) {
                if (!drawn[f]) continue;
                std::array<uint16_t, 3> colour{};
                for (size_t c = 0; c < 3; ++c)
                    colour[c] =
                        static_cast<uint16_t>(std::clamp(cell.colour[c] + shade[f], 0, 65535));
                thornFillTriangle(p, faces[f], colour, cell.opacity);
            }
        }
        if (progress.step) progress.step();
    }
    return true;
}
