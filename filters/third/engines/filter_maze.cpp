/*
 * Builds a maze on a coarse cell grid and paints it over the picture in two passes. In pass 0 the
 * first band sizes and seeds the grid, and every band then walls the cells that are not fully
 * selected. Pass 1 grows walls from those already standing and cuts the two openings, both on its
 * first band, then paints each band from the finished grid. The grid, its offsets and the random
 * sequence carry over between the passes, so all bands of pass 0 must be done before pass 1
 * begins.
 */
#include "filters/third/engines/filter_maze.h"

#include <algorithm>

#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"

void FilterMaze::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                            int32_t& bandRows, int32_t& writeMode) {
    // The margins serve both passes: wallUnselected looks up to a cell beyond the band, and render
    // reads passage pixels from rows above it.
    top = bottom = left = right = cellSize;
    bandRows = cellSize;
    writeMode = 1;
    passageColour = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // Derived here once, so a later change of keep has no effect on painting until the margins are
    // asked for again.
    sourceWeight_ = float(keep) * 0.01f;
}

// Coordinates outside the grid read the nearest border cell, which is a wall until the openings
// are cut; this keeps generate from growing past the edge.
uint8_t FilterMaze::cell(int32_t x, int32_t y) const {
    if (grid_.empty()) return 1;
    x = std::clamp(x, 0, cols_);
    y = std::clamp(y, 0, rows_);
    return grid_[size_t(y) * size_t(cols_ + 1) + size_t(x)];
}

void FilterMaze::setCell(int32_t x, int32_t y, uint8_t v) {
    if (grid_.empty()) return;
    x = std::clamp(x, 0, cols_);
    y = std::clamp(y, 0, rows_);
    grid_[size_t(y) * size_t(cols_ + 1) + size_t(x)] = v;
}

void FilterMaze::buildGrid(int32_t areaWidth, int32_t areaHeight) {
    areaWidth_ = areaWidth;
    areaHeight_ = areaHeight;
    cols_ = areaWidth / cellSize + 2;
    rows_ = areaHeight / cellSize + 2;
    // An even last index puts the far border on the two-cell lattice, like index 0. A width of 100
    // with cells of 8 gives 12 + 2 = 14, so 15 cells per row, and an offset of -2 - 1 = -3.
    cols_ += cols_ % 2;
    rows_ += rows_ % 2;
    offsetX_ = (areaWidth - cellSize * (cols_ - 1)) / 2 - cellSize / 8;
    offsetY_ = (areaHeight - cellSize * (rows_ - 1)) / 2 - cellSize / 8;
    const auto budget =
        static_cast<int64_t>(double(rows_) * fillDegree * cols_ * 0.09302325581395349);
    // The budget counts growth steps, not cells. With 14 rows, 14 columns and degree 5 the product
    // is 91, which leaves 45 steps on single cells or 22 on the lattice, where each step walls two
    // cells.
    budget_ = static_cast<int32_t>(std::min<int64_t>(budget / (lattice == 0 ? 2 : 4), INT32_MAX));
    // At full degree growth normally ends because no wall can be extended, not because the budget
    // runs out.
    if (fillDegree == 10) budget_ = 1000000;
    startBudget_ = budget_;
    // Two runs within the same second get the same sequence; generate continues it in pass 1.
    seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));
    for (int32_t i = 0; i < 15; ++i) runtimeRandom();
    grid_.assign(size_t(cols_ + 1) * size_t(rows_ + 1), 1);
    // Three rows and columns of wall stay on each side; a grid with cols_ or rows_ below 6 has no
    // open cell at all.
    for (int32_t y = 3; y <= rows_ - 3; ++y)
        for (int32_t x = 3; x <= cols_ - 3; ++x) setCell(x, y, 0);
}

void FilterMaze::wallUnselected(const EffectBand& band, int32_t bandIndex) {
    const int32_t cs = cellSize;
    // Coverage beyond the declared right margin is not in the buffers: it counts as unselected.
    const int32_t lastColumn = band.width - 1 + cs;
    for (int32_t d = 1; (d - 1) * cs < areaWidth_; ++d) {
        const int32_t x0 = (d - 1) * cs;
        const int32_t top = lattice == 1 ? 0 : -cs;
        const int32_t bottom = lattice == 1 ? cs - 1 : cs / 2 + cs - 1;
        const int32_t left = lattice == 1 ? x0 : x0 - cs;
        const int32_t right = lattice == 1 ? x0 + cs - 1 : x0 + cs / 2 + cs - 1;
        bool partial = false;
        for (int32_t row = top; row <= bottom && !partial; ++row) {
            // Rows below the area are skipped, not counted as unselected, so a short last band is
            // not walled off for its missing rows.
            if (bandIndex * cs + row >= areaHeight_) continue;
            for (int32_t x = left; x <= right; ++x) {
                const uint16_t c = x > lastColumn ? 0 : band.coverage[row * band.stride + x];
                if (c != 0xFFFF) {
                    partial = true;
                    break;
                }
            }
        }
        if (!partial) continue;
        if (lattice == 1) {
            // The block is widened to begin and end on even lattice points: band 3 and column 5
            // wall rows 4 to 6 and columns 4 to 6.
            const int32_t b = bandIndex + bandIndex % 2, c = d - d % 2;
            for (int32_t y = b; y <= b + 2; ++y)
                for (int32_t x = c; x <= c + 2; ++x) setCell(x, y, 1);
        } else {
            setCell(d, bandIndex + 1, 1);
        }
    }
}

// Takes a random wall cell from the frontier and walks from it until all four directions are
// blocked, adding every new cell to the frontier as a later branching point. A step is taken only
// into open space, so growth does not tie two existing walls together.
void FilterMaze::generate() {
    const int32_t step = lattice == 1 ? 2 : 1;
    std::vector<Point> frontier(1);  // entries from index 1
    const auto walledIn = [&](int32_t x, int32_t y) {
        return cell(x + 1, y) == 1 && cell(x - 1, y) == 1 && cell(x, y + 1) == 1 &&
               cell(x, y - 1) == 1;
    };
    if (lattice == 1) {
        if (rows_ / 2 >= 2)
            for (int32_t y = 2; y <= rows_ - 2; y += 2)
                for (int32_t x = 2; x <= cols_ - 2; x += 2)
                    if (cell(x, y) == 1 && !walledIn(x, y)) frontier.push_back({x, y});
    } else {
        for (int32_t y = 1; y <= rows_ - 1; ++y)
            for (int32_t x = 1; x <= cols_ - 1; ++x)
                if (cell(x, y) == 1 && !walledIn(x, y)) frontier.push_back({x, y});
    }
    std::array<Point, 4> dirs{{{step, 0}, {0, step}, {-step, 0}, {0, -step}}};
    const auto clear = [&](const Point& c, const Point& d) {
        if (cell(c.x, c.y) != 0) return false;
        // On the lattice an open target is enough, because the cell between two lattice points is
        // walled together with the second. Single cells also need the five neighbours beside and
        // ahead of the target open; those beside the starting cell are not tested.
        if (lattice == 1) return true;
        if (d.x != 0)
            return cell(c.x, c.y - 1) == 0 && cell(c.x + d.x, c.y - 1) == 0 &&
                   cell(c.x + d.x, c.y) == 0 && cell(c.x + d.x, c.y + 1) == 0 &&
                   cell(c.x, c.y + 1) == 0;
        return cell(c.x - 1, c.y) == 0 && cell(c.x - 1, c.y + d.y) == 0 &&
               cell(c.x, c.y + d.y) == 0 && cell(c.x + 1, c.y + d.y) == 0 &&
               cell(c.x + 1, c.y) == 0;
    };
    while (budget_ > 0 && frontier.size() > 1) {
        const auto count = static_cast<int32_t>(frontier.size() - 1);
        const int32_t i = runtimeRandom() % count;
        Point p = frontier[size_t(i + 1)];
        // The last entry fills the gap, so removal is cheap and the order of the frontier does not
        // matter.
        frontier[size_t(i + 1)] = frontier.back();
        frontier.pop_back();
        int32_t left = 4;
        while (left > 0) {
            const int32_t k = runtimeRandom() % left;
            const Point d = dirs[size_t(k)];
            // Tried directions move behind the first left entries, so none is drawn twice before
            // the walk advances.
            std::swap(dirs[size_t(k)], dirs[size_t(left - 1)]);
            --left;
            const Point c{p.x + d.x, p.y + d.y};
            if (!clear(c, d)) continue;
            if (lattice == 1) setCell(p.x + d.x / 2, p.y + d.y / 2, 1);
            setCell(c.x, c.y, 1);
            p = c;
            frontier.push_back(p);
            if (--budget_ == 0) return;
            left = 4;
        }
    }
}

// Opens the row of the first open cell from the top left out to the left border, and that of the
// first from the bottom right out to the right border. Without an open cell nothing is cut.
void FilterMaze::cutEntranceAndExit() {
    if (rows_ > 4 && cols_ > 4) {
        bool done = false;
        for (int32_t y = 2; y <= rows_ - 3 && !done; ++y)
            for (int32_t x = 2; x <= cols_ - 3; ++x)
                if (cell(x, y) == 0) {
                    for (int32_t k = x - 1; k >= 0; --k) setCell(k, y, 0);
                    done = true;
                    break;
                }
    }
    if (rows_ >= 4 && cols_ >= 4) {
        bool done = false;
        for (int32_t y = rows_ - 2; y >= 2 && !done; --y)
            for (int32_t x = cols_ - 2; x >= 2; --x)
                if (cell(x, y) == 0) {
                    for (int32_t k = x + 1; k <= cols_; ++k) setCell(k, y, 0);
                    done = true;
                    break;
                }
    }
}

bool FilterMaze::open(int32_t px, int32_t py) const {
    // Both offsets are negative, so for pixels of the area the division never rounds a negative
    // number towards zero. With offset -3 and cells of 8, pixel 4 is in cell 1 and pixel 5 in cell
    // 2.
    const int32_t cx = (px - offsetX_) / cellSize + 1;
    const int32_t cy = (py - offsetY_) / cellSize + 1;
    return cx >= 0 && cx <= cols_ && cy >= 0 && cy <= rows_ && cell(cx, cy) == 0;
}

void FilterMaze::render(const EffectBand& band, int32_t bandIndex) {
    const int32_t f = cellSize / 4;
    const int32_t shift = f + f / 2;
    for (int32_t r = 0; r < cellSize; ++r) {
        const int32_t y = bandIndex * cellSize + r;
        if (y >= areaHeight_) break;
        for (int32_t x = 0; x < areaWidth_; ++x) {
            const int64_t at = r * band.stride + x;
            const int32_t here = open(x, y) ? 1 : 0;
            // Compares the pixel with three points a quarter cell to the right and below. Walls
            // with a passage there get -1 to -3 and darken; passages with a wall there get 1 to 3
            // and are painted as lightened wall. One unit shifts a channel by 10922.
            const int32_t w = 3 * here - int32_t{open(x + f, y)} - int32_t{open(x, y + f)} -
                              int32_t{open(x + f, y + f)};
            std::array<uint16_t, 3> wall{};
            // Transparent pixels have no usable colour, so the wall colour stands in for the
            // picture's share.
            const bool fromPicture = drawColourOnly != 1 && band.srcOpacity[at] != 0;
            for (size_t c = 0; c < 3; ++c) {
                const float b = fromPicture ? float(band.src[c][at]) : float(wallColour[c]);
                wall[c] = static_cast<uint16_t>(float(wallColour[c]) * (1.0f - sourceWeight_) +
                                                b * sourceWeight_);
            }
            std::array<uint16_t, 3> out = wall;
            uint16_t opacity = 0xFFFF;
            if (w != 0) {
                const auto p = static_cast<int32_t>(float(w * 32768) * 0.33333334f);
                for (size_t c = 0; c < 3; ++c)
                    out[c] = static_cast<uint16_t>(std::clamp(int32_t{wall[c]} + p, 0, 65535));
            } else if (here) {
                // The source row lies above the current one, 3 rows for cells of 8, and may fall
                // in the top margin. Its opacity is used even when the passage colour replaces the
                // picture.
                const int64_t from = at - shift * band.stride;
                for (size_t c = 0; c < 3; ++c)
                    out[c] = drawColourOnly == 1 ? passageColour[c] : band.src[c][from];
                opacity = band.srcOpacity[from];
            }
            for (size_t c = 0; c < 3; ++c) band.dst[c][at] = out[c];
            band.dstOpacity[at] = opacity;
        }
    }
}

bool FilterMaze::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    const int32_t bandIndex = (band.originY - band.area.top) / cellSize;
    if (passIndex == 0) {
        if (bandIndex == 0)
            buildGrid(band.area.right - band.area.left + 1, band.area.bottom - band.area.top + 1);
        wallUnselected(band, bandIndex);
        return true;
    }
    if (grid_.empty()) return true;
    if (bandIndex == 0) {
        // Growth must come first: the openings clear border cells, which generate relies on as
        // walls.
        generate();
        cutEntranceAndExit();
    }
    render(band, bandIndex);
    return true;
}
