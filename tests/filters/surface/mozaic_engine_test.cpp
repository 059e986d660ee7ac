// The mosaic engine band by band on planar buffers: squares against ImageMagick's box scaling
// and a per-cell reference with selections and transparency, the triangle footprints' worked
// numbers, uniform pictures staying uniform under every lattice, shades, 64-bit cell sums, and
// the run and span painting against plain pixel-by-pixel walks.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "filters/surface/mozaic_engine.h"
#include "tests/filters/surface/surface_planes_fixture.h"

namespace {

// Sets only the four inputs. The map kinds, polygon and gradation, also need useShape()
// afterwards, since their pitches and scaled sizes come from the map; cellWidth then serves as the
// shape's number, counted from 1, instead of a width.
void setShape(FilterMozaics& engine, int32_t kind, int32_t c, int32_t n, int32_t variant) {
    engine.shapeKind = kind;
    engine.cellWidth = c;
    engine.cellSize = n;
    engine.shapeVariant = variant;
}

// Runs the engine over the fixture band by band, as the buffered driver calls it; or, given
// one, another band function.
void runMozaicBands(FilterMozaics& engine, SurfaceFixture& f, int32_t rowStep,
                    const std::function<void(const MozaicBand&, int32_t)>& other = {}) {
    // The engine's own counter has to start at 0 because the first band is treated differently:
    // cells that start above the picture are painted there. A function given as other gets the
    // loop's count instead, as nothing advances the engine's counter while it runs.
    engine.bandCounter = 0;
    for (int32_t top = 0, count = 0; top < f.height; top += rowStep, ++count) {
        MozaicBand band;
        band.planes = f.planes();
        // The shift is measured from the top of the fixture, not from the band before, so planes()
        // has to hand out unshifted rows on each turn. Otherwise the row pointers moved in place
        // below would add up from band to band.
        const int64_t shift = int64_t{top} * f.stride;
        // The height stays a full rowStep even when the last band passes the bottom. With 61 rows
        // and a step of 14 the bands start at 0, 14, 28, 42 and 56, and the last one runs to row
        // 69, so the fixture's margin must hold the rest.
        band.planes.height = rowStep;
        for (auto& row : f.sourceRows) row += shift;
        for (auto& row : f.resultRows) row += shift;
        band.planes.sourceOpacity += shift;
        band.planes.coverage += shift;
        band.planes.resultOpacity += shift;
        band.columnFlags = band.planes.active + shift;
        // The work rows span the whole fixture in each band. The hexagon walk compares them with
        // the number of bands done to find out which band is the last.
        band.workTop = 0;
        band.workBottom = f.height - 1;
        band.bandTop = top;
        if (other)
            other(band, count);
        else
            engine.processBand(band);
    }
}

// The engine's band rows for its kind, without loading a shape file.
int32_t mozaicRowStep(FilterMozaics& engine) {
    // A hexagon band holds two lattice rows of 3n - 2 each, so n = 3 gives 14 rows. For the map
    // kinds pitchY is meaningful only after useShape(), so call this later than that; squares and
    // triangles take one cell height per band.
    const int32_t n = engine.cellSize;
    switch (engine.shapeKind) {
        case kMozaicHexagon:
            return 6 * n - 4;
        case kMozaicPolygon:
        case kMozaicGradation:
            return engine.pitchY;
        default:
            return n;
    }
}

void fillUniform(SurfaceFixture& f, std::array<uint16_t, 3> rgb) {
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x) f.set(x, y, rgb);
    // This must follow the pixel writes: tests expect pixels that no cell paints to show the
    // source, so the result planes have to start out as its copy.
    f.reset();
}

// Every pixel of the work area keeps the uniform colour and full opacity.
void expectUniform(const SurfaceFixture& f, std::array<uint16_t, 3> rgb, const std::string& what) {
    // Both loops stop at the fifth wrong pixel, so a lattice that fails everywhere reports five
    // failures and not thousands.
    int32_t wrong = 0;
    for (int32_t y = 0; y < f.height && wrong < 5; ++y)
        for (int32_t x = 0; x < f.width && wrong < 5; ++x) {
            bool ok = f.outOpacity(x, y) == 0xFFFF;
            for (size_t c = 0; c < 3; ++c) ok = ok && f.out(c, x, y) == rgb[c];
            if (!ok) {
                ++wrong;
                ADD_FAILURE() << what << " at " << x << "," << y << ": " << f.out(0, x, y) << " "
                              << f.outOpacity(x, y);
            }
        }
}

// The program's Env folder in the build tree: the tests run from <build>/tests/filters.
std::filesystem::path builtEnvFolder() {
    // Three parent steps lead from the executable through filters and tests to the build folder.
    // If the link can't be read, the path comes back empty and the result is the relative app/Env;
    // the tests that assert the shape count then stop there when no file is found.
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path().parent_path().parent_path() / "app" / "Env";
}

// A file that can't be opened gives an empty vector and no error, which is why the tests that loop
// over all shipped shapes assert the shape count before they parse anything.
std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A plain polygon and gradation band, pixel by pixel and cell by cell as the cells are
// described: map positions stepped per pixel, sums per region, the seam markers checked on every
// painted pixel.
void referenceMapBand(const FilterMozaics& e, const MozaicBand& band, int32_t bandCounter) {
    // Works channel by channel, and within a channel cell by cell. An opacity of 1 in the result
    // marks a pixel as not yet painted, so a painted pixel can spread its colour into marked
    // neighbours and close one-pixel seams between cells. Polygon 7 fills its whole map and gets
    // no markers.
    const SurfacePlanes& p = band.planes;
    const int32_t w = e.mapWidth, h = e.mapHeight;
    const bool seven = e.shapeKind == kMozaicPolygon && e.cellWidth == 7;
    // In later bands the first pitchY rows are not marked again: cells of the band before are
    // taller than the pitch when they overlap, and have already painted into those rows. Marking
    // them would lose their opacity and let neighbours spread over them.
    if (!seven)
        for (int32_t r = bandCounter == 0 ? 0 : e.pitchY; r < e.scaledHeight; ++r)
            for (int64_t k = 0; k < p.stride; ++k) p.resultOpacity[p.index(0, r) + k] = 1;
    // The channel in which a seam pixel receives its opacity: 2 for three or four channels, 1 for
    // two, 0 for grey. Writing it earlier would remove the marker before the following channels
    // had filled the seam with their own colour.
    const int32_t seam = std::min(2, p.channels() - 1);
    auto cell = [&](int32_t ch, int32_t x0, int32_t y0) {
        // Region numbers run from 0 to 49, since the parser turns 50 and above into 0, so 50 slots
        // are enough. Region 0 is summed along with the others but its sums are never used.
        uint64_t colour[50] = {}, colourCount[50] = {}, alpha[50] = {}, alphaCount[50] = {};
        float rowPos = 0;
        // The sums step through the map in floats even for an enlarged map, while the painting
        // below then steps in 16.16 fixed point. The two can land on different map pixels near a
        // region's border, and the walk has to keep that difference to match the engine.
        for (int32_t i = 0; i < e.scaledHeight; ++i, rowPos += e.mapStepY) {
            float colPos = 0;
            for (int32_t j = 0; j < e.scaledWidth; ++j, colPos += e.mapStepX) {
                // The position is built up by repeated addition, so rounding could carry it to the
                // map's edge; the minimum keeps the index on the last row or column.
                const int32_t mr = std::min(int32_t(rowPos), h - 1);
                const int32_t mc = std::min(int32_t(colPos), w - 1);
                const int g = e.cellMap[size_t(mr) * w + mc];
                const int64_t at = p.index(x0 + j, y0 + i);
                // Unselected pixels count for nothing. A selected transparent pixel counts for
                // opacity but not for colour: with opacities 0 and 600 the cell gets opacity 300
                // and the colour of the second pixel alone.
                if (!p.coverage[at]) continue;
                alpha[g] += p.sourceOpacity[at];
                ++alphaCount[g];
                if (!p.sourceOpacity[at]) continue;
                colour[g] += p.source[size_t(ch)][at];
                ++colourCount[g];
            }
        }
        rowPos = 0;
        int64_t rowFix = 0;
        for (int32_t i = 0; i < e.scaledHeight;
             ++i, rowPos += e.mapStepY, rowFix += e.mapFixStepY) {
            float colPos = 0;
            int64_t colFix = 0;
            for (int32_t j = 0; j < e.scaledWidth;
                 ++j, colPos += e.mapStepX, colFix += e.mapFixStepX) {
                const int32_t mr =
                    std::min(e.mapEnlarged ? int32_t(rowFix >> 16) : int32_t(rowPos), h - 1);
                const int32_t mc =
                    std::min(e.mapEnlarged ? int32_t(colFix >> 16) : int32_t(colPos), w - 1);
                const size_t m = size_t(mr) * w + mc;
                const int g = e.cellMap[m];
                // Region 0 is a hole, so whatever lies there stays for another cell to paint.
                // Coverage is not consulted in this pass: unselected pixels inside a region take
                // its average as well.
                if (g == 0) continue;
                const int64_t at = p.index(x0 + j, y0 + i);
                uint16_t* dst = p.result[size_t(ch)];
                uint16_t* op = p.resultOpacity;
                if (colourCount[g]) {
                    // The shade belongs to the map pixel, not to the region, so one average can
                    // give many tones. A shade of -128 takes 32768 off, and the sum is made in 64
                    // bits and clamped before it is narrowed, so it can't wrap.
                    const auto v = uint16_t(std::clamp<int64_t>(
                        int64_t(colour[g] / colourCount[g]) + e.cellShade[m] * 256, 0, 65535));
                    dst[at] = v;
                    // The right neighbour gets only the colour and keeps its marker, so its own
                    // region can still overwrite it. The left neighbour has had its turn in this
                    // row already; if it is still marked it is a hole or a gap, and in the seam
                    // channel it also gets its opacity.
                    if (op[at + 1] == 1) dst[at + 1] = v;
                    if (op[at - 1] == 1) {
                        dst[at - 1] = v;
                        if (ch == seam && alphaCount[g])
                            op[at - 1] = uint16_t(alpha[g] / alphaCount[g]);
                    }
                }
                // Opacity is written once, in channel 0, which also clears the marker. When the
                // average itself is 1 the pixel still looks unpainted, and neighbours go on
                // spreading into it; the cases with marker opacity rely on this.
                if (ch == 0 && alphaCount[g]) op[at] = uint16_t(alpha[g] / alphaCount[g]);
            }
        }
    };
    // Cells normally start one pitch to the left so that one reaching over the edge is painted. If
    // the pitch exceeds the cell's width by more than 1, such a cell would end before column 0,
    // and the row starts at 0.
    const int32_t firstX = e.pitchX > e.scaledWidth + 1 ? 0 : -e.pitchX;
    for (int32_t ch = 0; ch < p.channels(); ++ch) {
        // Bands only move downwards, so cells that begin above the picture have to be painted with
        // the first band. They come before the band's own row, which overwrites them where the two
        // overlap, and they ignore the column flags. Polygon 7 is two pitches tall and needs two
        // such rows.
        if (bandCounter == 0 && e.pitchY != e.scaledHeight)
            for (int32_t step = 1; step <= (seven ? 2 : 1); ++step)
                if (-step * e.pitchY >= -e.scaledHeight)
                    for (int32_t x = firstX; x < p.width; x += e.pitchX)
                        cell(ch, x, -step * e.pitchY);
        for (int32_t x = firstX; x < p.width; x += e.pitchX)
            if (band.columnFlags[x]) cell(ch, x, 0);
    }
}

// A plain square, triangle or hexagon band, pixel by pixel and cell by cell: footprints from
// the shapes' row formulas, the halved row ends mixing the old value with the new one.
void referenceFootprintBand(const FilterMozaics& e, const MozaicBand& band, int32_t bandCounter) {
    // One footprint row, both end columns included. A half flag says that this end column is mixed
    // with what is already in the result instead of replacing it.
    struct Row {
        int32_t y, x0, x1;
        bool halfFirst, halfLast;
    };
    // The test position is a pixel whose result opacity decides, for the whole cell, whether its
    // halved ends mix colours. If that opacity is 0, the ends take the plain average.
    struct Cell {
        std::vector<Row> rows;
        int32_t testX, testY;
    };
    const SurfacePlanes& p = band.planes;
    const int32_t n = e.cellSize;
    std::vector<Cell> cells;
    if (e.shapeKind == kMozaicHexagon) {
        // For n = 3 this gives hexagons 10 wide and 10 high, a half width of 5 and lattice rows 7
        // apart. Neighbouring lattice rows therefore share n = 3 rows, where the pointed ends
        // interlock.
        const int32_t b = 4 * n - 2, h = 2 * n - 1, lattice = 3 * n - 2;
        auto hexagon = [&](int32_t x, int32_t y, bool between) {
            // Adds one hexagon whose box starts at x, y. Its test pixel is the box's first corner,
            // except in the first band, where it lies just below the last row.
            Cell c{{}, x, bandCounter ? y : y + b};
            for (int32_t j = 0; j < b; ++j) {
                // k counts rows from the nearer tip, so the lower end mirrors the upper one. A
                // pointed row is 2 + 4k wide: for n = 3 that is 2, 6 and 10 columns, which meets
                // the full width of the straight middle part.
                const int32_t k = j < n ? j : b - 1 - j;
                const bool pointed = j < n || j >= b - n;
                c.rows.push_back({y + j, pointed ? x + h - 1 - 2 * k : x,
                                  pointed ? x + h + 2 * k : x + b - 1,
                                  j < n || (between && j >= b - n), between && j < n});
            }
            cells.push_back(c);
        };
        // The in-between row below the band is normally painted by the next band, as its row at
        // -lattice. The last band has no successor and must add it. With n = 3 and 61 rows, 60 <
        // 14 * (count + 1) first holds at count 4, the fifth and last band.
        const bool last = band.workBottom - band.workTop < 2 * lattice * (bandCounter + 1);
        for (int32_t x = -h; x < p.width; x += b) {
            if (!band.columnFlags[x] && !band.columnFlags[x + b]) continue;
            hexagon(x, 0, false);
            hexagon(x + h, -lattice, true);
            if (last) hexagon(x + h, lattice, true);
        }
    } else if (e.shapeKind == kMozaicSquare) {
        const int32_t c = e.cellWidth;
        // Bricks: with the phase flag each second band starts half a cell to the left, which is
        // column -2 for cells 5 wide. Only the flag of a cell's first column decides whether it is
        // painted, so that cell reads its flag from the margin.
        const bool shifted = (e.shapeVariant & kMozaicPhaseFlag) && band.bandTop / n % 2 == 1;
        for (int32_t x = shifted ? -(c / 2) : 0; x < p.width; x += c) {
            if (!band.columnFlags[x]) continue;
            Cell cell{{}, x, 0};
            for (int32_t r = 0; r < n; ++r) cell.rows.push_back({r, x, x + c - 1, false, false});
            cells.push_back(cell);
        }
    } else {
        const int32_t v = e.shapeVariant & 3;
        // The distance between neighbouring triangles: for n = 5 it is 5 in variant 0, 3 in
        // variant 1 and 9 in variant 2.
        const int32_t pitch = v == 1 ? (n + 1) / 2 : v == 2 ? 2 * n - 1 : n;
        const bool phase = e.shapeVariant & kMozaicPhaseFlag;
        bool up = true;
        // The first cell of a band points up. Starting odd bands one pitch further left swaps up
        // and down at a given column from band to band; the phase flag turns this off, and all
        // bands start alike. The direction still flips when a cell is skipped, because the flip is
        // part of the loop step.
        for (int32_t s = !phase && band.bandTop / n % 2 ? -2 * pitch : -pitch; s < p.width;
             s += pitch, up = !up) {
            if (!band.columnFlags[s] && !band.columnFlags[s + pitch]) continue;
            // An upward cell is tested at the first column of its apex, but in variant 1 one
            // column to the left of it, outside the cell. A downward cell is tested at its upper
            // left corner.
            Cell cell{{}, up ? s + pitch - (v == 1 ? 2 : 1) : s, 0};
            for (int32_t r = 0; r < n; ++r) {
                // Offsets from s, both ends included. Variant 0 changes by one column a side per
                // row, variant 1 by one column every second row and variant 2 by two columns per
                // row. For n = 4 an upward cell of variant 2 grows from 6..7 to 0..13.
                int32_t a = up ? pitch - 1 - r : r, z = up ? pitch - 1 + r : 2 * n - 2 - r;
                if (v == 1) {
                    a = up ? pitch - 1 - r / 2 : (r + n % 2) / 2;
                    z = a + (up ? 2 * ((r + 2) / 2) : 2 * ((n + 1 - r) / 2)) - 1;
                } else if (v == 2) {
                    a = up ? pitch - 1 - 2 * r : 2 * r;
                    z = up ? pitch + 2 * r : 4 * n - 3 - 2 * r;
                }
                // Only the first column of a row is ever halved here. Variant 2 halves it in all
                // rows, variant 1 in every second row counted from the apex, and variant 0 not at
                // all, as its triangles tile without sharing pixels.
                const bool half = v == 2 || (v == 1 && (up ? r : n - 1 - r) % 2 == 0);
                cell.rows.push_back({r, s + a, s + z, half, false});
            }
            cells.push_back(cell);
        }
    }
    // The sums read the source, so the order of cells doesn't change an average. It does decide
    // what a halved end finds in the result, and which cell wins where footprints overlap, so the
    // cells must be visited in the engine's order.
    for (int32_t ch = 0; ch < p.channels(); ++ch)
        for (const Cell& c : cells) {
            uint64_t colour = 0, colourCount = 0, alpha = 0, alphaCount = 0;
            for (const Row& r : c.rows)
                for (int32_t x = r.x0; x <= r.x1; ++x) {
                    const int64_t at = p.index(x, r.y);
                    if (!p.coverage[at]) continue;
                    alpha += p.sourceOpacity[at];
                    ++alphaCount;
                    if (!p.sourceOpacity[at]) continue;
                    colour += p.source[size_t(ch)][at];
                    ++colourCount;
                }
            // Read before the cell paints anything. In channel 0 this is the opacity left by
            // earlier cells; in later channels all opacities of the band are already final, so the
            // same cell may mix in one channel and not in another.
            const uint16_t test = p.resultOpacity[p.index(c.testX, c.testY)];
            for (const Row& r : c.rows)
                for (int32_t x = r.x0; x <= r.x1; ++x) {
                    const int64_t at = p.index(x, r.y);
                    const bool half = (x == r.x0 && r.halfFirst) || (x == r.x1 && r.halfLast);
                    uint16_t& d = p.result[size_t(ch)][at];
                    // A halved end holding 1000 under a cell average of 3000 becomes 2000. The sum
                    // is made in 64 bits, so two values of 65535 don't overflow before the shift.
                    // Without an opaque pixel in the cell the old colour stays.
                    if (colourCount)
                        d = uint16_t(half && test ? (d + colour / colourCount) >> 1
                                                  : colour / colourCount);
                    // Opacity is mixed at halved ends whatever the test pixel holds, unlike the
                    // colour above.
                    uint16_t& o = p.resultOpacity[at];
                    if (ch == 0 && alphaCount)
                        o = uint16_t(half ? (o + alpha / alphaCount) >> 1 : alpha / alphaCount);
                }
        }
}

// Runs the engine and a plain walk over copies of the fixture and compares every plane whole,
// margins included.
void expectSameAsWalk(FilterMozaics& engine, SurfaceFixture& f, int32_t rowStep,
                      void (*walk)(const FilterMozaics&, const MozaicBand&, int32_t),
                      const std::string& what) {
    // The copy is taken after the reset, so both runs start from the same planes. The engine runs
    // first, and the walk then reads only its settings and derived sizes, with the band number
    // handed in by the loop.
    f.reset();
    SurfaceFixture want = f;
    runMozaicBands(engine, f, rowStep);
    runMozaicBands(engine, want, rowStep,
                   [&](const MozaicBand& band, int32_t count) { walk(engine, band, count); });
    EXPECT_TRUE(f.resultOpacity == want.resultOpacity) << what;
    for (size_t ch = 0; ch < f.result.size(); ++ch)
        EXPECT_TRUE(f.result[ch] == want.result[ch]) << what << " channel " << ch;
}

}  // namespace

// The picture is an exact multiple of the cell size both ways: scaling to 12.5% yields one pixel
// per 8 x 8 cell, and 800% repeats each into a block again. The test needs the convert command on
// the path.
TEST(MozaicSquare, EightByEightCellsMatchImageMagickBoxScaling) {
    const int32_t w = 64, h = 48;
    SurfaceFixture f(w, h, 16);
    std::mt19937 rng(35);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            f.set(x, y, {uint16_t(rng()), uint16_t(rng()), uint16_t(rng())});
    f.reset();
    const auto dir =
        std::filesystem::temp_directory_path() / ("mozaic_square_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "in.ppm", std::ios::binary);
        out << "P6\n" << w << " " << h << "\n65535\n";
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                for (size_t c = 0; c < 3; ++c) {
                    const uint16_t v = f.source[c][f.at(x, y)];
                    // A PPM with a maximum above 255 stores each sample in two bytes, high byte
                    // first.
                    out.put(char(v >> 8)).put(char(v & 0xFF));
                }
    }
    const std::string cmd = "convert " + (dir / "in.ppm").string() +
                            " -scale 12.5% -scale 800% -depth 16 " + (dir / "out.ppm").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::vector<uint8_t> ppm = readBytes(dir / "out.ppm");
    // The written header may be laid out differently from the one above, so its length is found
    // from the end: the samples take 64 * 48 * 6 = 18432 bytes.
    const size_t header = ppm.size() - size_t(w) * h * 6;

    FilterMozaics engine;
    engine.shapeKind = kMozaicSquare;
    engine.cellWidth = 8;
    engine.cellSize = 8;
    runMozaicBands(engine, f, 8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (size_t c = 0; c < 3; ++c) {
                const size_t at = header + (size_t(y) * w + x) * 6 + c * 2;
                const int32_t expected = ppm[at] << 8 | ppm[at + 1];
                // The tolerance of 1 covers rounding: the engine drops the fraction of an average,
                // so a mean of 100.7 gives 100 where a rounding scaler gives 101.
                EXPECT_NEAR(f.out(c, x, y), expected, 1) << x << "," << y << " channel " << c;
            }
    std::filesystem::remove_all(dir);
}

TEST(MozaicSquare, CellsAverageSelectedOpaquePixelsAndSkipUnselectedCells) {
    // Cells of 5 x 3 with a brick shift; a random selection (with whole unselected cells) and
    // random transparency. The reference averages each cell's block on its own.
    const int32_t w = 23, h = 12, c = 5, n = 3;
    SurfaceFixture f(w, h, 8);
    std::mt19937 rng(7);
    // The margins are filled as well, because cells reach over the edges and average what they
    // find there: the last cell of an even band covers columns 20 to 24 of a picture 23 wide.
    for (int32_t y = -8; y < h + 8; ++y)
        for (int32_t x = -8; x < w + 8; ++x) {
            for (size_t ch = 0; ch < 3; ++ch) f.source[ch][f.at(x, y)] = uint16_t(rng());
            f.sourceOpacity[f.at(x, y)] = rng() % 3 == 0 ? 0 : uint16_t(rng());
            f.coverage[f.at(x, y)] = rng() % 4 == 0 ? 0 : 0xFFFF;
        }
    for (int32_t y = 3; y < 6; ++y)  // band 1 with shift: the cell at x = 3 is wholly unselected
        for (int32_t x = 3; x < 8; ++x) f.coverage[f.at(x, y)] = 0;
    f.reset();
    const SurfaceFixture before = f;
    FilterMozaics engine;
    engine.shapeKind = kMozaicSquare;
    engine.cellWidth = c;
    engine.cellSize = n;
    engine.shapeVariant = kMozaicPhaseFlag;
    runMozaicBands(engine, f, n);
    for (int32_t band = 0; band < h / n; ++band) {
        const int32_t x0 = band % 2 ? -(c / 2) : 0;
        for (int32_t cx = x0; cx < w; cx += c) {
            uint64_t sums[3] = {}, opaque = 0, alpha = 0, taking = 0;
            for (int32_t y = band * n; y < band * n + n; ++y)
                for (int32_t x = cx; x < cx + c; ++x) {
                    const size_t i = before.at(x, y);
                    if (!before.coverage[i]) continue;
                    ++taking;
                    alpha += before.sourceOpacity[i];
                    if (!before.sourceOpacity[i]) continue;
                    ++opaque;
                    for (size_t ch = 0; ch < 3; ++ch) sums[ch] += before.source[ch][i];
                }
            for (int32_t y = band * n; y < band * n + n; ++y)
                for (int32_t x = cx; x < cx + c; ++x) {
                    const size_t i = before.at(x, y);
                    // A cell with no opaque selected pixel keeps the source colour. If it still
                    // has selected pixels, all transparent, its opacity becomes 0; only a wholly
                    // unselected cell keeps its opacities too.
                    for (size_t ch = 0; ch < 3; ++ch)
                        EXPECT_EQ(f.result[ch][i],
                                  opaque ? sums[ch] / opaque : before.source[ch][i])
                            << x << "," << y;
                    EXPECT_EQ(f.resultOpacity[i], taking ? alpha / taking : before.sourceOpacity[i])
                        << x << "," << y;
                }
        }
    }
}

TEST(MozaicTriangle, FootprintsOfTheWorkedCases) {
    // Variant 0, n = 4: pitch 4, 7 wide; the upward cell's apex at its start + 3, the downward
    // cell's first row 0..6.
    EXPECT_EQ(mozaicTrianglePitch(0, 4), 4);
    EXPECT_EQ(mozaicTriangleRow(0, 4, true, 0), (std::array<int32_t, 2>{3, 3}));
    EXPECT_EQ(mozaicTriangleRow(0, 4, true, 3), (std::array<int32_t, 2>{0, 6}));
    EXPECT_EQ(mozaicTriangleRow(0, 4, false, 0), (std::array<int32_t, 2>{0, 6}));
    // Variant 1, n = 5: pitch 3; downward rows start at 0, 1, 1, 2, 2 with widths 6, 4, 4, 2, 2.
    EXPECT_EQ(mozaicTrianglePitch(1, 5), 3);
    const int32_t starts[] = {0, 1, 1, 2, 2}, widths[] = {6, 4, 4, 2, 2};
    for (int32_t r = 0; r < 5; ++r) {
        const auto row = mozaicTriangleRow(1, 5, false, r);
        EXPECT_EQ(row[0], starts[r]) << r;
        EXPECT_EQ(row[1] - row[0] + 1, widths[r]) << r;
    }
    // Variant 2: pitch 2n - 1, rows widen by two columns a side.
    EXPECT_EQ(mozaicTrianglePitch(2, 4), 7);
    // The tip is two columns wide in this variant, and the last row of a downward cell equals the
    // first row of an upward one.
    EXPECT_EQ(mozaicTriangleRow(2, 4, true, 0), (std::array<int32_t, 2>{6, 7}));
    EXPECT_EQ(mozaicTriangleRow(2, 4, false, 3), (std::array<int32_t, 2>{6, 7}));
}

TEST(MozaicTriangle, FirstBandStartsUpwardAtMinusThePitch) {
    // Variant 0, n = 4 on a picture whose columns differ: the downward cell at 0 paints row 0
    // columns 0..6 with one value; the upward cell at 4 owns column 7 of row 0 alone.
    SurfaceFixture f(16, 4, 16);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 16; ++x) f.set(x, y, {uint16_t(x * 1000), 0, 0});
    f.reset();
    FilterMozaics engine;
    engine.shapeKind = kMozaicTriangle;
    engine.cellWidth = engine.cellSize = 4;
    runMozaicBands(engine, f, 4);
    // Downward at 0: rows r cover r..6 - r; the average of x over that footprint.
    uint64_t sum = 0, count = 0;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t x = r; x <= 6 - r; ++x) sum += x * 1000, ++count;
    // The footprint is symmetric about column 3, so its 16 pixels average 3000.
    for (int32_t x = 0; x <= 6; ++x) EXPECT_EQ(f.out(0, x, 0), sum / count) << x;
    // Upward at 4 (apex at 7): rows r cover 7 - r..7 + r.
    sum = count = 0;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t x = 7 - r; x <= 7 + r; ++x) sum += x * 1000, ++count;
    // Symmetric about column 7, this average is 7000, both at the apex and in the base row.
    EXPECT_EQ(f.out(0, 7, 0), sum / count);
    EXPECT_EQ(f.out(0, 7, 3), sum / count);
}

TEST(MozaicLattices, UniformOpaquePicturesStayUniform) {
    struct Case {
        int32_t kind, c, n, variant;
    };
    const Case cases[] = {
        {kMozaicSquare, 8, 8, 0},   {kMozaicSquare, 7, 3, kMozaicPhaseFlag},
        {kMozaicTriangle, 5, 5, 0}, {kMozaicTriangle, 6, 6, 1},
        {kMozaicTriangle, 5, 5, 2}, {kMozaicTriangle, 4, 4, 2 | kMozaicPhaseFlag},
        {kMozaicHexagon, 3, 3, 0},  {kMozaicHexagon, 5, 5, 0},
    };
    const std::array<uint16_t, 3> rgb{12345, 54321, 777};
    for (const Case& c : cases) {
        FilterMozaics engine;
        setShape(engine, c.kind, c.c, c.n, c.variant);
        // Neither 53 nor 61 is a multiple of a cell size used here, so cells hang over the right
        // and bottom edges. Halved ends mix two equal values and must give that value back.
        SurfaceFixture f(53, 61, 64);
        fillUniform(f, rgb);
        runMozaicBands(engine, f, mozaicRowStep(engine));
        expectUniform(f, rgb,
                      "kind " + std::to_string(c.kind) + " size " + std::to_string(c.n) +
                          " variant " + std::to_string(c.variant));
    }
}

TEST(MozaicLattices, EveryShippedPolygonKeepsAUniformPictureUniform) {
    const auto bytes = readBytes(builtEnvFolder() / "Polygon.moz");
    ASSERT_EQ(mozShapeCount(bytes), 26);
    const std::array<uint16_t, 3> rgb{40000, 30000, 20000};
    for (int32_t index = 0; index < 26; ++index)
        for (int32_t size : {16, 23, 37, 64}) {
            FilterMozaics engine;
            engine.shapeKind = kMozaicPolygon;
            // The shape number counts from 1 while the file index counts from 0. cellSize must be
            // set before useShape(), which derives the scaled size and the pitches from it.
            engine.cellWidth = index + 1;
            engine.cellSize = size;
            engine.useShape(parseMozShape(bytes, index, MozFileKind::kPolygon));
            // Cells can start a whole cell outside the picture and end as far beyond it, and a
            // painted pixel also touches its left and right neighbours, so the margin is the
            // larger cell side plus a few pixels.
            const int32_t reach = std::max(engine.scaledWidth, engine.scaledHeight) + 4;
            SurfaceFixture f(70, 50, reach);
            fillUniform(f, rgb);
            runMozaicBands(engine, f, engine.pitchY);
            expectUniform(f, rgb,
                          "polygon " + std::to_string(index + 1) + " size " + std::to_string(size));
        }
}

TEST(MozaicShapes, ShippedFilesLoadWholeAndTheirLatticesCoverAPeriod) {
    struct File {
        const char* name;
        MozFileKind kind;
        int32_t count;
    };
    for (const File file : {File{"Polygon.moz", MozFileKind::kPolygon, 26},
                            File{"Grad.moz", MozFileKind::kGradation, 43}}) {
        const auto bytes = readBytes(builtEnvFolder() / file.name);
        ASSERT_EQ(mozShapeCount(bytes), file.count) << file.name;
        for (int32_t index = 0; index < file.count; ++index) {
            const MozShape s = parseMozShape(bytes, index, file.kind);
            ASSERT_FALSE(s.isFallback()) << file.name << " " << index;
            int32_t highest = 0;
            for (uint8_t r : s.regions) highest = std::max<int32_t>(highest, r);
            EXPECT_GE(highest, 1);
            // The walk above keeps its sums in arrays of 50, so 49 is the highest region it can
            // hold.
            EXPECT_LE(highest, 49);
            // Tries each position of one lattice period against all copies of the cell that can
            // reach it, by stepping through the map in whole pitches. A position that meets only
            // region 0 would stay unpainted all over the picture.
            for (int32_t py = 0; py < s.pitchB; ++py)
                for (int32_t px = 0; px < s.pitchA; ++px) {
                    bool covered = false;
                    for (int32_t y = py; y < s.height && !covered; y += s.pitchB)
                        for (int32_t x = px; x < s.width && !covered; x += s.pitchA)
                            covered = s.regions[size_t(y) * s.width + x] != 0;
                    EXPECT_TRUE(covered) << file.name << " " << index << " at " << px << "," << py;
                }
        }
    }
    // Polygon 7 is two pitches tall and fills every position.
    const MozShape seven =
        parseMozShape(readBytes(builtEnvFolder() / "Polygon.moz"), 6, MozFileKind::kPolygon);
    EXPECT_GE(seven.height, 2 * seven.pitchB);
    for (uint8_t r : seven.regions) EXPECT_NE(r, 0);
}

TEST(MozaicShapes, MalformedFilesGiveTheFallback) {
    // A tiny writer: count, offsets from the table's end, size-prefixed records.
    auto word = [](std::vector<uint8_t>& out, int32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    };
    // The declared size and the number of map bytes are separate arguments, so a record can claim
    // more or less than it holds. The size counts the four words for width, height and pitches, 16
    // bytes, plus the map.
    auto file = [&](int32_t w, int32_t h, int32_t a, int32_t b, int32_t size, int32_t offset,
                    int32_t mapBytes, uint8_t region) {
        std::vector<uint8_t> out;
        word(out, 1);
        word(out, offset);
        word(out, size);
        word(out, w);
        word(out, h);
        word(out, a);
        word(out, b);
        out.insert(out.end(), size_t(mapBytes), region);
        return out;
    };
    const auto good = file(2, 2, 2, 2, 16 + 4, 0, 4, 3);
    const MozShape s = parseMozShape(good, 0, MozFileKind::kPolygon);
    ASSERT_FALSE(s.isFallback());
    EXPECT_EQ(s.regions, (std::vector<uint8_t>{3, 3, 3, 3}));
    EXPECT_EQ(parseMozShape(file(2, 2, 2, 2, 20, 0, 4, 50), 0, MozFileKind::kPolygon).regions,
              (std::vector<uint8_t>{0, 0, 0, 0}));  // region 50 and above: no region
    struct Bad {
        const char* why;
        std::vector<uint8_t> bytes;
        int32_t index;
        MozFileKind kind;
    };
    // Each entry breaks one rule and keeps the rest valid where it can. The record of width 1025,
    // for instance, holds all its 1025 map bytes, so only the limit on the width can reject it.
    const Bad bad[] = {
        {"offset past the end", file(2, 2, 2, 2, 20, 1000, 4, 1), 0, MozFileKind::kPolygon},
        {"short record", file(2, 2, 2, 2, 20, 0, 3, 1), 0, MozFileKind::kPolygon},
        {"size smaller than the map", file(2, 2, 2, 2, 18, 0, 4, 1), 0, MozFileKind::kPolygon},
        {"no shade half", good, 0, MozFileKind::kGradation},
        {"width 0", file(0, 2, 2, 2, 16, 0, 0, 1), 0, MozFileKind::kPolygon},
        {"width 1025", file(1025, 1, 2, 2, 16 + 1025, 0, 1025, 1), 0, MozFileKind::kPolygon},
        {"pitch 0", file(2, 2, 0, 2, 20, 0, 4, 1), 0, MozFileKind::kPolygon},
        {"index beyond the count", good, 1, MozFileKind::kPolygon},
        {"negative index", good, -1, MozFileKind::kPolygon},
        {"empty", {}, 0, MozFileKind::kPolygon},
        {"count beyond the table", {0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0}, 0, MozFileKind::kPolygon},
    };
    for (const Bad& b : bad)
        EXPECT_TRUE(parseMozShape(b.bytes, b.index, b.kind).isFallback()) << b.why;
    EXPECT_TRUE(loadMozShape("/nonexistent/Polygon.moz", 0, MozFileKind::kPolygon).isFallback());
}

TEST(MozaicGradation, ShadesMoveTheAverageAndClamp) {
    // A 2 x 1 map of one region with the lowest and the highest shade.
    MozShape shape;
    // Both map pixels belong to one region and share its average; only their shades differ. At
    // size 16 the map becomes 32 columns wide, the dark half in columns 0 to 15 and the light half
    // after it.
    shape.width = 2;
    shape.height = 1;
    shape.pitchA = 2;
    shape.pitchB = 1;
    shape.regions = {1, 1};
    shape.shades = {-128, 127};
    for (uint16_t value : {uint16_t{40000}, uint16_t{20000}}) {
        FilterMozaics engine;
        engine.shapeKind = kMozaicGradation;
        engine.cellSize = 16;
        engine.useShape(shape);
        ASSERT_EQ(engine.scaledWidth, 32);
        SurfaceFixture f(32, 16, 40);
        fillUniform(f, {value, value, value});
        runMozaicBands(engine, f, engine.pitchY);
        // 40000 falls to 7232 and rises to the limit 65535, while 20000 falls to the limit 0 and
        // rises to 52512, so the two values together test both clamps and both plain sums.
        EXPECT_EQ(f.out(0, 3, 5), std::max(0, value - 32768));
        EXPECT_EQ(f.out(0, 20, 5), std::min(65535, value + 127 * 256));
    }
}

TEST(MozaicHexagon, LargeCellsSumInSixtyFourBits) {
    // n = 100: hexagons of about 120 000 pixels of 65535, beyond 32 bits.
    FilterMozaics engine;
    engine.shapeKind = kMozaicHexagon;
    engine.cellWidth = engine.cellSize = 100;
    const int32_t b = 4 * 100 - 2;
    // The margin of 800 is needed because the hexagons dwarf the picture: they begin 199 columns
    // to the left and 298 rows above it, and those of the lower in-between row end at row 695.
    SurfaceFixture f(40, 30, 2 * b + 4);
    fillUniform(f, {65535, 65535, 65535});
    runMozaicBands(engine, f, 6 * 100 - 4);
    expectUniform(f, {65535, 65535, 65535}, "hexagon 100");
}

TEST(MozaicTriangle, CellsAverageTheirTrianglesUnderASelectionWithTransparency) {
    // Variant 0 tiles without overlap: every pixel takes the averages of the one triangle it lies
    // in. The reference finds that triangle geometrically: in band row r, the upward cell from s
    // holds |x - (s + n - 1)| <= r, the downward one r <= x - s <= 2n - 2 - r; bands alternate
    // their first cell between -n and -2n.
    const int32_t n = 5, w = 31, h = 20;
    SurfaceFixture f(w, h, 16);
    std::mt19937 rng(11);
    for (int32_t y = -16; y < h + 16; ++y)
        for (int32_t x = -16; x < w + 16; ++x) {
            for (size_t ch = 0; ch < 3; ++ch) f.source[ch][f.at(x, y)] = uint16_t(rng());
            // Setting the lowest bit keeps a random opacity from being 0 by chance, so only the
            // one pixel in four chosen here is transparent.
            f.sourceOpacity[f.at(x, y)] = rng() % 4 == 0 ? 0 : uint16_t(rng() | 1);
            f.coverage[f.at(x, y)] = rng() % 5 == 0 ? 0 : 0xFFFF;
        }
    f.reset();
    const SurfaceFixture before = f;
    FilterMozaics engine;
    engine.shapeKind = kMozaicTriangle;
    engine.cellWidth = engine.cellSize = n;
    runMozaicBands(engine, f, n);
    for (int32_t band = 0; band < h / n; ++band) {
        const int32_t first = band % 2 ? -2 * n : -n;
        bool upward = true;
        for (int32_t s = first; s < w; s += n, upward = !upward) {
            // For n = 5 the first upward cell starts at -5 and has its apex at column -1; its last
            // row covers columns -5 to 3. The scan goes one column further than a cell is wide,
            // and this test rejects it.
            auto holds = [&](int32_t x, int32_t r) {
                return upward ? std::abs(x - (s + n - 1)) <= r
                              : (x - s >= r && x - s <= 2 * n - 2 - r);
            };
            uint64_t sums[3] = {}, opaque = 0, alpha = 0, taking = 0;
            for (int32_t r = 0; r < n; ++r)
                for (int32_t x = s; x < s + 2 * n; ++x) {
                    const size_t i = before.at(x, band * n + r);
                    if (!holds(x, r) || !before.coverage[i]) continue;
                    ++taking;
                    alpha += before.sourceOpacity[i];
                    if (!before.sourceOpacity[i]) continue;
                    ++opaque;
                    for (size_t ch = 0; ch < 3; ++ch) sums[ch] += before.source[ch][i];
                }
            for (int32_t r = 0; r < n; ++r)
                for (int32_t x = std::max(s, 0); x < std::min(s + 2 * n, w); ++x) {
                    if (!holds(x, r)) continue;
                    const size_t i = before.at(x, band * n + r);
                    for (size_t ch = 0; ch < 3; ++ch)
                        EXPECT_EQ(f.result[ch][i],
                                  opaque ? sums[ch] / opaque : before.source[ch][i])
                            << x << "," << band * n + r;
                    EXPECT_EQ(f.resultOpacity[i], taking ? alpha / taking : before.sourceOpacity[i])
                        << x << "," << band * n + r;
                }
        }
    }
}

TEST(MozaicShapes, APitchThatTruncatesToZeroBecomesOne) {
    // A 64 x 64 map with a lattice pitch of 1 reduced to 16 pixels: 1 x 16 / 64 truncates to 0.
    MozShape shape;
    shape.width = shape.height = 64;
    shape.pitchA = shape.pitchB = 1;
    shape.regions.assign(64 * 64, 1);
    shape.shades.assign(64 * 64, 0);
    FilterMozaics engine;
    engine.shapeKind = kMozaicPolygon;
    engine.cellSize = 16;
    engine.useShape(shape);
    EXPECT_EQ(engine.mapEnlarged, 0);
    // A pitch of 0 would keep the loops over cells and bands from ever advancing, so 1 is the
    // lowest usable value.
    EXPECT_EQ(engine.pitchX, 1);
    EXPECT_EQ(engine.pitchY, 1);
    SurfaceFixture f(6, 3, 24);
    fillUniform(f, {5, 6, 7});
    runMozaicBands(engine, f, engine.pitchY);  // ends: one row of cells per band
    expectUniform(f, {5, 6, 7}, "pitch 1");
}

TEST(MozaicMapCells, MatchAPlainPixelByPixelWalk) {
    // Random pictures with holes, partial selections and skipped columns, over reduced and
    // enlarged maps, the two-row polygon 7, shades, 1 to 4 channels, and opacities whose
    // averages equal the seam marker.
    const auto polygons = readBytes(builtEnvFolder() / "Polygon.moz");
    const auto gradations = readBytes(builtEnvFolder() / "Grad.moz");
    MozShape enlarged;  // 3 x 2 with a hole, pitches that overlap cells
    enlarged.width = 3;
    enlarged.height = 2;
    enlarged.pitchA = 2;
    enlarged.pitchB = 1;
    enlarged.regions = {1, 0, 2, 3, 3, 2};
    enlarged.shades = {0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        int32_t kind, shapeNumber, size, channels;
        bool markerOpacity;
    };
    const Case cases[] = {
        {"polygon 2 reduced", kMozaicPolygon, 2, 24, 3, false},
        {"polygon 7, two rows above", kMozaicPolygon, 7, 16, 3, false},
        {"polygon 16, six regions", kMozaicPolygon, 16, 37, 4, false},
        {"polygon 26 grey", kMozaicPolygon, 26, 19, 1, false},
        {"polygon 10, two channels", kMozaicPolygon, 10, 23, 2, false},
        {"polygon 2, marker opacity", kMozaicPolygon, 2, 16, 3, true},
        {"gradation 5", kMozaicGradation, 5, 21, 3, false},
        {"gradation 30, marker opacity", kMozaicGradation, 30, 16, 3, true},
        {"enlarged map", kMozaicPolygon, 0, 16, 3, false},
    };
    for (const Case& c : cases) {
        FilterMozaics engine;
        engine.shapeKind = c.kind;
        engine.cellWidth = c.shapeNumber;
        engine.cellSize = c.size;
        // Shape number 0 stands for the hand-made map above; the others are file numbers from 1,
        // hence the subtraction.
        engine.useShape(
            c.shapeNumber == 0 ? enlarged
            : c.kind == kMozaicPolygon
                ? parseMozShape(polygons, c.shapeNumber - 1, MozFileKind::kPolygon)
                : parseMozShape(gradations, c.shapeNumber - 1, MozFileKind::kGradation));
        if (c.shapeNumber <= 2) {
            EXPECT_EQ(engine.mapEnlarged, c.shapeNumber == 0) << c.what;
        }
        const int32_t reach = std::max(engine.scaledWidth, engine.scaledHeight) + 4;
        SurfaceFixture f(67, 53, reach, c.channels);
        std::mt19937 rng(uint32_t(c.size * 131 + c.channels));
        for (size_t i = 0; i < f.coverage.size(); ++i) {
            for (auto& plane : f.source) plane[i] = uint16_t(rng());
            // Opacities 0, 1 and 2 make many averages the marker value, and some not.
            const uint16_t low[] = {0, 1, 1, 1, 2};
            f.sourceOpacity[i] = c.markerOpacity  ? low[rng() % 5]
                                 : rng() % 8 == 0 ? 0
                                                  : uint16_t(rng() | 1);
            // Partial coverage values are included on purpose of the rule that any value but 0
            // selects a pixel fully: coverage does not weight the averages.
            f.coverage[i] = rng() % 6 == 0 ? 0 : uint16_t(rng() | 1);
            f.active[i] = rng() % 9 != 0;
        }
        expectSameAsWalk(engine, f, engine.pitchY, referenceMapBand, c.what);
    }
}

TEST(MozaicMapCells, LongStretchesAreCutIntoRunsThatSumIn32Bits) {
    // One map row of region 1 read by 70 000 cell columns, then region 2 and a hole.
    const std::vector<uint8_t> regions = {1, 1, 2, 0};
    std::vector<size_t> columns(70000, 0);
    columns.push_back(2);
    columns.push_back(3);
    columns.push_back(2);
    const std::vector<size_t> rows = {0, 0};
    std::array<uint8_t, 256> slots{};
    slots[1] = 0;
    slots[2] = 1;
    const MozRunTable table(regions, {}, rows, columns, slots);
    ASSERT_EQ(table.rows(), 2u);
    const auto runs = table.row(1);
    // A run ends after 65536 columns even if the region goes on: 65536 samples of 65535 sum to
    // 4294901760, which still fits 32 bits. The 70000 columns thus split into 0..65535 and
    // 65536..69999.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].last, 65535);
    EXPECT_EQ(runs[1].first, 65536);
    EXPECT_EQ(runs[1].last, 69999);
    EXPECT_EQ(runs[2].first, 70000);
    EXPECT_EQ(runs[2].slot, 1);
    EXPECT_EQ(runs[3].first, 70002) << "the hole at 70001 parts two runs of one region";
    EXPECT_EQ(runs[3].last, 70002);
}

TEST(MozaicFootprints, MatchAPlainPixelByPixelWalk) {
    // Random pictures with holes, partial selections and skipped columns; the triangles and
    // hexagons whose row ends mix with what the cell before left, bricks, 1 to 4 channels.
    struct Case {
        const char* what;
        int32_t kind, c, n, variant, channels, rowStep;
    };
    // The names number the triangle variants from 1, so "triangles 2" is variant 1. The last
    // column is the band height, which for hexagons is two lattice rows.
    const Case cases[] = {
        {"bricks", kMozaicSquare, 5, 3, kMozaicPhaseFlag, 3, 3},
        {"triangles 2, n 5", kMozaicTriangle, 5, 5, 1, 3, 5},
        {"triangles 2, n 4, phase", kMozaicTriangle, 4, 4, 1 | kMozaicPhaseFlag, 4, 4},
        {"triangles 3, n 4", kMozaicTriangle, 4, 4, 2, 3, 4},
        {"triangles 3, grey", kMozaicTriangle, 3, 3, 2, 1, 3},
        {"hexagons 3", kMozaicHexagon, 3, 3, 0, 3, 6 * 3 - 4},
        {"hexagons 5, two channels", kMozaicHexagon, 5, 5, 0, 2, 6 * 5 - 4},
    };
    for (const Case& c : cases) {
        FilterMozaics engine;
        setShape(engine, c.kind, c.c, c.n, c.variant);
        // Eight cell sizes of margin cover the widest reach: in variant 2 a band may start 4n - 2
        // columns left of the picture, and a hexagon band can run past the bottom by most of its
        // height.
        SurfaceFixture f(59, 61, 8 * c.n, c.channels);
        std::mt19937 rng(uint32_t(c.n * 17 + c.variant));
        for (size_t i = 0; i < f.coverage.size(); ++i) {
            for (auto& plane : f.source) plane[i] = uint16_t(rng());
            f.sourceOpacity[i] = rng() % 5 == 0 ? 0 : uint16_t(rng());
            f.coverage[i] = rng() % 6 == 0 ? 0 : uint16_t(rng() | 1);
            f.active[i] = rng() % 7 != 0;
        }
        expectSameAsWalk(engine, f, c.rowStep, referenceFootprintBand, c.what);
    }
}
