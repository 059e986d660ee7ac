#pragma once
// The radial mosaic engine: rings of cells around a centre, growing geometrically outside an
// untouched disc; each cell is painted as a quadrilateral, two triangles or a circle in the
// average colour of samples at its corners. Bands of 32 rows, two passes.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "filters/third/engines/filter_radiation_grad_pixels.h"

class FilterRadiationMozaic : public EffectBandEngine {
  public:
    static constexpr int32_t kTypeSquare = 0, kTypeTriangle = 1, kTypeCircle = 2;
    static constexpr int32_t kCentreMin = 0, kCentreMax = 100;
    static constexpr int32_t kClearRateMin = 0, kClearRateMax = 100;
    static constexpr int32_t kChangeRateMin = 1, kChangeRateMax = 10;
    static constexpr int32_t kBandHeight = 32;

    // One cell: its four corners (outer at a1, outer at a2, inner at a1, inner at a2) and ring.
    struct Cell {
        std::array<TmpPoint, 4> corners;
        int32_t ring = 0;
    };

    explicit FilterRadiationMozaic(const char* name);
    using JQ::Pinsel::Filter::setParams;
    // Types other than 0..2 paint no cells; the other fields are held to the dialog's ranges.
    void setParams(int32_t type, int32_t centreX, int32_t centreY, int32_t clearRate,
                   int32_t changeRate);
    float growth() const { return growth_; }
    // Every cell of a W x H area, ring by ring.
    std::vector<Cell> layCells(int32_t width, int32_t height) const;

    int32_t channelLayouts() override { return kThreeChannels; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override;

  private:
    // Paints one cell into band b's destination rows.
    void paintCell(const Cell& cell, const EffectBand& band, int32_t bandTop);
    std::array<uint16_t, 4> sampleAt(float x, float y, int32_t bandTop) const;
    void scan(const TmpPolygon& polygon);

    int32_t type_ = kTypeSquare;
    int32_t centreXPercent_ = 50, centreYPercent_ = 50;
    int32_t clearRate_ = 50, changeRate_ = 5;
    float growth_ = 1.125f;
    // Per run.
    RadialAreaPixels pixels_;
    std::vector<Cell> cells_;
    // Per band, the cells that can reach its rows, in laying order (painting order matters).
    std::vector<std::vector<uint32_t>> bandCells_;
    bool cellsLaid_ = false;
    // The cell being painted, for the span callbacks.
    const EffectBand* band_ = nullptr;
    int32_t rowOffset_ = 0;
    std::array<uint16_t, 4> colour_{};
    TmpPolygon polygon_{1};  // the cell's outline, reused from cell to cell

    friend struct RadiationMozaicSpans;
};

using FilterRadiationMozaicWithData = FilterRadiationMozaic;
