#pragma once
// The thorn kernel: the work area cut into S x S cells, each painted as four shaded faces that
// meet at an apex pushed outwards, inwards or in a random direction. It works on the whole
// region at once; the planes are addressed from the work area's top-left with margins of 2 S.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Planar 16-bit views of a region, all at the work area's top-left, `stride` samples a row.
struct SurfacePlanes {
    int64_t stride = 0;
    int32_t width = 0;   // W of the work area
    int32_t height = 0;  // H
    std::span<const uint16_t* const> source;
    const uint16_t* sourceOpacity = nullptr;
    const uint16_t* coverage = nullptr;
    std::span<uint16_t* const> result;
    uint16_t* resultOpacity = nullptr;
    const uint8_t* active = nullptr;  // a byte per sample: 0 where the run leaves the tile out

    int64_t index(int32_t x, int32_t y) const { return int64_t{y} * stride + x; }
    int32_t channels() const { return static_cast<int32_t>(source.size()); }
};

enum ThornDirection : int32_t { kThornOutwards = 0, kThornInwards = 1, kThornRandom = 2 };

// The cell grid of a W x H area: the first cell's corner and the counts.
struct ThornGrid {
    int32_t x0 = 0, y0 = 0, nx = 0, ny = 0;
};
ThornGrid thornGrid(int32_t width, int32_t height, int32_t cellSize);

// The cells (column, row) in painting order for a direction (other values act as outwards).
std::vector<std::array<int32_t, 2>> thornVisitOrder(const ThornGrid& grid, int32_t direction);

// Anti-aliased triangle fill on three channels: colour, opacity o, writes only inside W x H.
void thornFillTriangle(const SurfacePlanes& planes, std::array<std::array<int32_t, 2>, 3> vertices,
                       const std::array<uint16_t, 3>& colour, uint16_t opacity);

// A face to paint: its corners sorted by row (stable, as given) and its paint.
struct ThornFace {
    std::array<std::array<int32_t, 2>, 3> v{};
    std::array<uint16_t, 3> colour{};
    uint16_t opacity = 0;
};
ThornFace thornFace(std::array<std::array<int32_t, 2>, 3> corners,
                    const std::array<uint16_t, 3>& colour, uint16_t opacity);

// Paints the faces as thornFillTriangle does one after another, bandRows rows of the area at a
// time: each band takes its faces from the last drawn back and makes only the writes that no
// later fill hides, so every pixel ends as when each face is drawn whole.
void thornPaintFaces(const SurfacePlanes& planes, const std::vector<ThornFace>& faces,
                     int32_t bandRows);
// The band height whose bookkeeping (8 bytes a pixel) fits half a megabyte at this row stride
// (4 .. 64): taller bands visit each face fewer times.
int32_t thornBandRows(int64_t stride);

struct ThornProgress {
    std::function<void(int32_t)> begin;
    std::function<void()> step;
};

class ThornKernel {
  public:
    // Cell size 8..200, strength 0..100 (clamped), direction as given.
    ThornKernel(int32_t cellSize, int32_t strength, int32_t direction);
    int32_t cellSize() const { return cellSize_; }
    int32_t strength() const { return strength_; }
    int32_t direction() const { return direction_; }

    // Paints the thorns of the whole area; a layer without exactly three channels is left alone.
    // False when nothing was run.
    bool run(const SurfacePlanes& planes, const ThornProgress& progress) const;

  private:
    int32_t cellSize_;
    int32_t strength_;
    int32_t direction_;
};
