/*
 * Turns the picture into a relief of four-sided spikes, one for each visited grid cell that is not
 * transparent. run lays out the grid, fixes the painting order, averages the cells and collects up
 * to four triangles for each; thornPaintFaces draws the whole list at the end. The list's order is
 * the stacking order, later faces lying over earlier ones, so the direction decides both where an
 * apex points and which spikes end up on top.
 */
#include "filters/surface/thorn_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/common/runtime_random.h"
#include "filters/surface/thorn_average.h"

namespace {

// One grid axis: the first cell's start and the count of cells over an extent.
void thornAxis(int32_t extent, int32_t size, int32_t& start, int32_t& count) {
    // Extent 100 and size 8 give a start of (50 - 4) % 8 - 8 = -2 and 12 + 1 + 0 = 13 cells,
    // spanning -2 to 101. The last term adds a cell when the grid starts half a cell or more
    // before the area.
    start = (extent / 2 - size / 2) % size - size;
    count = extent / size + (extent % size != 0 ? 1 : 0) + (2 * std::abs(start) >= size ? 1 : 0);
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
    // The bounds come from the order, not from nx and ny, because the inward and random orders
    // also visit column nx and row ny.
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
        // Rows and columns each run from the middle out to one edge, then to the other, so outer
        // spikes, which lean towards the centre, lie over inner ones.
        std::vector<int32_t> rows, columns;
        for (int32_t j = g.ny / 2; j >= 0; --j) rows.push_back(j);
        for (int32_t j = g.ny / 2 + 1; j <= g.ny; ++j) rows.push_back(j);
        for (int32_t i = g.nx / 2 - 1; i >= 0; --i) columns.push_back(i);
        for (int32_t i = g.nx / 2; i <= g.nx; ++i) columns.push_back(i);
        for (int32_t j : rows)
            for (int32_t i : columns) order.push_back({i, j});
    } else if (direction == kThornRandom) {
        // Each pass names its starting row and column and steps by two, so cells that share an
        // edge or a corner fall into different passes.
        constexpr std::array<std::array<int32_t, 2>, 4> kPasses{{{0, 0}, {1, 1}, {0, 1}, {1, 0}}};
        for (const auto& pass : kPasses)
            for (int32_t j = pass[0]; j <= g.ny; j += 2)
                for (int32_t i = pass[1]; i <= g.nx; i += 2) order.push_back({i, j});
    } else {
        // From both edges towards the middle: nx = 5 gives columns 0, 1, 4, 3, 2.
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
        // A cell of opacity 0 adds no faces but still counts as a progress step.
        if (cell.opacity != 0) {
            int32_t dx = 0, dy = 0;
            if (direction_ == kThornInwards) {
                dx = static_cast<int32_t>(k * (cx - static_cast<float>(x)));
                dy = static_cast<int32_t>(k * (cy - static_cast<float>(y)));
            } else if (direction_ == kThornRandom) {
                // A number is drawn only for cells that get faces, in visiting order; changing
                // either shifts the directions of later cells. The push r is the same for all
                // cells, and only the whole-degree angle varies.
                const float a = static_cast<float>(runtimeRandom() % 360) * 3.1415927f / 180.0f;
                const float r = k * std::max(cx, cy);
                dx = static_cast<int32_t>(std::sin(a) * r);
                dy = static_cast<int32_t>(std::cos(a) * r);
            } else {
                // With width 400, size 8, strength 15 and x = 300, the cell's middle is 104 from
                // the centre, so dx is 15 and the apex lies at 304 + 15 = 319.
                dx = static_cast<int32_t>(
                    k * static_cast<float>(x + size / 2 - static_cast<int32_t>(cx)));
                dy = static_cast<int32_t>(
                    k * static_cast<float>(y + size / 2 - static_cast<int32_t>(cy)));
            }
            const int32_t ax = x + size / 2 + dx, ay = y + size / 2 + dy;
            const int32_t left = x, right = x + size, top = y, bottom = y + size - 1;
            // A face is drawn only while the apex lies on the inner side of its edge. An apex at
            // 319 over a cell from 300 to 308 has passed the right edge, so the right face is left
            // out.
            const std::array<bool, 4> drawn{ay > top, ax > left, ay < bottom, ax < right};
            const std::array<std::array<std::array<int32_t, 2>, 3>, 4> faces{{
                {{{ax, ay}, {left, top}, {right, top}}},
                {{{ax, ay}, {left, top}, {left, bottom}}},
                {{{ax, ay}, {left, bottom}, {right, bottom}}},
                {{{ax, ay}, {right, top}, {right, bottom}}},
            }};
            // shade, drawn and faces share one order: top, left, bottom, right. A change to one
            // must be made in all three.
            for (size_t f = 0; f < 4; ++f) {
                if (!drawn[f]) continue;
                std::array<uint16_t, 3> colour{};
                // The sum is formed in 32 bits and then clamped: a top face turns 60000 into
                // 73107, which is stored as 65535.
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
