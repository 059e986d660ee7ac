#include "filters/surface/thorn_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "filters/common/runtime_random.h"

namespace {

// One grid axis: the first cell's start and the count of cells over an extent.
void thornAxis(int32_t extent, int32_t size, int32_t& start, int32_t& count) {
    start = (extent / 2 - size / 2) % size - size;
    count = extent / size + (extent % size != 0 ? 1 : 0) + (2 * std::abs(start) >= size ? 1 : 0);
}

// Four samples of value v in one word.
inline uint64_t thornFour(uint16_t v) {
    return v * uint64_t{0x0001000100010001};
}

// Sets n samples to the value of four, four at a time with the last four overlapping the ones
// before: the rows are short and many, too short for the library fill to pay off.
inline void thornFillSamples(uint16_t* at, int64_t n, uint64_t four) {
    if (n < 4) {
        for (int64_t i = 0; i < n; ++i) at[i] = static_cast<uint16_t>(four);
        return;
    }
    for (int64_t i = 0; i < n - 4; i += 4) std::memcpy(at + i, &four, sizeof four);
    std::memcpy(at + n - 4, &four, sizeof four);
}

// Writes of one triangle limited to the rows [rowBegin, rowEnd) of the area and its columns.
struct ThornWriter {
    ThornWriter(const SurfacePlanes& planes, int32_t begin, int32_t end,
                const std::array<uint16_t, 3>& c, uint16_t o)
        : p(planes),
          rowBegin(begin),
          rowEnd(end),
          tone{static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])},
          fours{thornFour(c[0]), thornFour(c[1]), thornFour(c[2]), thornFour(o)},
          planes{planes.result[0], planes.result[1], planes.result[2]} {}

    const SurfacePlanes& p;
    int32_t rowBegin, rowEnd;
    std::array<double, 3> tone;     // the colour as the mixes take it
    std::array<uint64_t, 4> fours;  // the colour and opacity as the fills take them
    std::array<uint16_t*, 3> planes;

    bool rowInside(int32_t y) const { return y >= rowBegin && y < rowEnd; }

    // Mixes the colour of sample at of every plane towards the triangle's by weight w (never
    // its opacity). All three samples are read before any is written: the planes may lie a
    // multiple of 4 KiB apart, and a read right behind a write to such an address waits for it.
    void mix(int64_t at, double w) const {
        const double keep = 1.0 - w;
        const uint16_t r = planes[0][at], g = planes[1][at], b = planes[2][at];
        planes[0][at] = static_cast<uint16_t>(tone[0] * w + r * keep);
        planes[1][at] = static_cast<uint16_t>(tone[1] * w + g * keep);
        planes[2][at] = static_cast<uint16_t>(tone[2] * w + b * keep);
    }

    void blend(int32_t x, int32_t y, double w) const {
        if (x < 0 || x >= p.width || !rowInside(y)) return;
        mix(p.index(x, y), w);
    }

    // Blends pixels first .. first + count - 1 of row y by weights i / (count + 1), or by
    // 1 - i / (count + 1) when falling, i counted from 1.
    void blendRun(int64_t first, int64_t count, int32_t y, bool falling) const {
        if (!rowInside(y)) return;
        const int64_t row = p.index(0, y) + first - 1;
        const int64_t iFrom = std::max<int64_t>(1, 1 - first);
        const int64_t iTo = std::min<int64_t>(count, int64_t{p.width} - first);
        const auto steps = static_cast<double>(count + 1);
        for (int64_t i = iFrom; i <= iTo; ++i) {
            const double rise = static_cast<double>(i) / steps;
            mix(row + i, falling ? 1.0 - rise : rise);
        }
    }

    void fill(int64_t from, int64_t to, int32_t y) const {
        if (from >= to || !rowInside(y)) return;
        const int64_t at = p.index(0, y) + from;
        for (size_t ch = 0; ch < 3; ++ch) thornFillSamples(planes[ch] + at, to - from, fours[ch]);
        thornFillSamples(p.resultOpacity + at, to - from, fours[3]);
    }
};

// The rows of the area a triangle can write: its own rows inside the area (the edge blends of a
// row reach back one row, never before the first scanned one).
std::array<int32_t, 2> thornTriangleRows(const SurfacePlanes& p, const ThornFace& t) {
    return {std::max(t.v[0][1], 0), std::min(t.v[2][1], p.height - 1)};
}

// Scan-converts a triangle with anti-aliased edges, writing only rows [rowBegin, rowEnd). Each
// row's edge blends look at the row before, so the scan starts a row early to learn its ends.
void thornScanTriangle(const SurfacePlanes& p, const ThornFace& tri, int32_t rowBegin,
                       int32_t rowEnd) {
    const auto& v = tri.v;
    const double xa = v[0][0], xb = v[1][0], xc = v[2][0];
    const int32_t ya = v[0][1], yb = v[1][1], yc = v[2][1];
    const bool ab = yb != ya, ac = yc != ya, bc = yc != yb;
    if (!ab && !ac && !bc) return;
    const ThornWriter out{p, rowBegin, rowEnd, tri.colour, tri.opacity};
    double m = -1, l = -1;
    const int32_t yFirst = std::max({ya, 0, rowBegin - 1});
    const int32_t yLast = std::min({yc, p.height - 1, rowEnd});
    for (int32_t y = yFirst; y <= yLast; ++y) {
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
            out.blend(static_cast<int32_t>(u), y, 1.0 - phi);
            fillStart = s + 1;
        }
        if (m != -1 && std::fabs(s - m) >= 2) {
            const auto count = static_cast<int32_t>(std::fabs(s - m));
            const int32_t row = s <= m ? y - 1 : y;
            const auto first = static_cast<int32_t>(std::floor(std::min(s, m) + 1));
            out.blendRun(first, count, row, false);
        }
        const double t = e + 1;
        const double vEnd = std::floor(t);
        const double psi = t - vEnd;
        if (psi != 0 && vEnd >= 0 && vEnd < p.width) out.blend(static_cast<int32_t>(vEnd), y, psi);
        const auto lEnd = static_cast<int64_t>(l);
        const auto vInt = static_cast<int64_t>(vEnd);
        if (l != -1 && std::llabs(vInt - lEnd) >= 2) {
            const int64_t count = std::llabs(vInt - lEnd);
            const int32_t row = t >= l ? y - 1 : y;
            const auto first = static_cast<int32_t>(t < l ? std::floor(t) : std::floor(l));
            out.blendRun(first, count, row, true);
        }
        const auto from = std::max<int64_t>(0, static_cast<int64_t>(std::floor(fillStart)));
        const auto to = std::min<int64_t>(p.width, vInt);
        out.fill(from, to, y);
        m = fillStart;
        l = t - 1;
    }
}

}  // namespace

int32_t thornBandRows(int64_t stride) {
    constexpr int64_t kBandBytes = 256 * 1024;
    return static_cast<int32_t>(
        std::clamp<int64_t>(kBandBytes / (8 * std::max<int64_t>(stride, 1)), 4, 64));
}

ThornFace thornFace(std::array<std::array<int32_t, 2>, 3> corners,
                    const std::array<uint16_t, 3>& colour, uint16_t opacity) {
    std::stable_sort(corners.begin(), corners.end(),
                     [](const auto& a, const auto& b) { return a[1] < b[1]; });
    return {corners, colour, opacity};
}

void thornPaintFaces(const SurfacePlanes& p, const std::vector<ThornFace>& triangles,
                     int32_t bandRows) {
    if (p.height <= 0) return;
    bandRows = std::max(bandRows, 1);
    const auto bands = static_cast<size_t>((p.height + bandRows - 1) / bandRows);
    // Each band's triangles, in drawing order, in one array.
    std::vector<size_t> count(bands, 0);
    for (const ThornFace& t : triangles) {
        const auto rows = thornTriangleRows(p, t);
        for (int32_t b = rows[0] / bandRows; rows[0] <= rows[1] && b <= rows[1] / bandRows; ++b)
            ++count[static_cast<size_t>(b)];
    }
    std::vector<size_t> offset(bands + 1, 0);
    for (size_t b = 0; b < bands; ++b) offset[b + 1] = offset[b] + count[b];
    std::vector<uint32_t> members(offset[bands]);
    std::vector<size_t> next(offset.begin(), offset.end() - 1);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const auto rows = thornTriangleRows(p, triangles[i]);
        for (int32_t b = rows[0] / bandRows; rows[0] <= rows[1] && b <= rows[1] / bandRows; ++b)
            members[next[static_cast<size_t>(b)]++] = static_cast<uint32_t>(i);
    }
    for (size_t b = 0; b < bands; ++b) {
        const auto rowBegin = static_cast<int32_t>(b) * bandRows;
        const int32_t rowEnd = std::min(p.height, rowBegin + bandRows);
        for (size_t k = offset[b]; k < offset[b + 1]; ++k)
            thornScanTriangle(p, triangles[members[k]], rowBegin, rowEnd);
    }
}

namespace {

struct ThornCell {
    std::array<uint16_t, 3> colour{};
    uint16_t opacity = 0;
};

ThornCell thornAverage(const SurfacePlanes& p, int32_t x, int32_t y, int32_t size) {
    ThornCell cell;
    if (p.active && p.active[p.index(x, y)] == 0) return cell;
    std::array<uint64_t, 3> sums{};
    uint64_t opaque = 0, taking = 0, opacity = 0;
    for (int32_t j = 0; j < size; ++j) {
        const int64_t row = p.index(x, y + j);
        const uint16_t* coverage = p.coverage + row;
        const uint16_t* alpha = p.sourceOpacity + row;
        const uint16_t* r = p.source[0] + row;
        const uint16_t* g = p.source[1] + row;
        const uint16_t* b = p.source[2] + row;
        // Uncovered samples count nowhere; covered ones count towards the opacity, and towards
        // the colour when not transparent.
        for (int32_t i = 0; i < size; ++i) {
            const uint32_t takes = coverage[i] != 0 ? 1 : 0;
            const uint32_t counts = takes & (alpha[i] != 0 ? 1 : 0);
            taking += takes;
            opacity += takes * alpha[i];
            opaque += counts;
            sums[0] += counts * r[i];
            sums[1] += counts * g[i];
            sums[2] += counts * b[i];
        }
    }
    if (opaque != 0)
        for (size_t c = 0; c < 3; ++c) cell.colour[c] = static_cast<uint16_t>(sums[c] / opaque);
    if (taking != 0) cell.opacity = static_cast<uint16_t>(opacity / taking);
    return cell;
}

// The averages of every cell the order visits, taken row of cells by row of cells so the
// picture is read once, in the order it lies in memory.
struct ThornCellGrid {
    int32_t columns = 0;
    std::vector<ThornCell> cells;
    const ThornCell& at(const std::array<int32_t, 2>& cell) const {
        return cells[static_cast<size_t>(cell[1]) * static_cast<size_t>(columns) +
                     static_cast<size_t>(cell[0])];
    }
};

ThornCellGrid thornCellAverages(const SurfacePlanes& p, const ThornGrid& g, int32_t size,
                                const std::vector<std::array<int32_t, 2>>& order) {
    ThornCellGrid grid;
    int32_t rows = 0;
    for (const auto& cell : order) {
        grid.columns = std::max(grid.columns, cell[0] + 1);
        rows = std::max(rows, cell[1] + 1);
    }
    grid.cells.resize(static_cast<size_t>(grid.columns) * static_cast<size_t>(rows));
    auto out = grid.cells.begin();
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < grid.columns; ++i)
            *out++ = thornAverage(p, g.x0 + i * size, g.y0 + j * size, size);
    return grid;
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
    thornScanTriangle(p, thornFace(v, colour, opacity), 0, p.height);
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
    const auto order = thornVisitOrder(g, direction_);
    const ThornCellGrid averages = thornCellAverages(p, g, size, order);
    std::vector<ThornFace> triangles;
    triangles.reserve(order.size() * 4);
    for (const auto& cellAt : order) {
        const int32_t x = g.x0 + cellAt[0] * size;
        const int32_t y = g.y0 + cellAt[1] * size;
        const ThornCell& cell = averages.at(cellAt);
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
                triangles.push_back(thornFace(faces[f], colour, cell.opacity));
            }
        }
        if (progress.step) progress.step();
    }
    thornPaintFaces(p, triangles, thornBandRows(p.stride));
    return true;
}
