#pragma once
// The notch engine: the area cut into square cells drawn as rows of overlapping teeth. Each cell
// takes the average colour under it and becomes a tooth rising from its left corner to a random
// peak and falling to the next cell's corner, reaching two cell heights down, shaded light to
// dark and blended into its neighbours. One band is one row of cells; the first band is drawn
// twice, first as plain darkened blocks that fill the strip above the first row of teeth.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"

class FilterNotch : public EffectBandEngine {
  public:
    int32_t roundCorners = 0;  // 1: flat-topped rounded teeth
    int32_t size = 16;         // cell size, 8..200
    int32_t variation = 50;    // percent: tooth depth and shading amplitude
    int32_t sway = 0;          // percent: horizontal randomness of the peaks

    // One cell: its average colour (R, G, B, opacity), its peak's x from the cell's left edge,
    // how far the peak rises above the band's first row, and the y of its left corner.
    struct NotchCell {
        std::array<uint16_t, 4> colour{};
        float peakX = 0;
        int32_t depth = 1;
        int32_t cornerY = 1;
    };

    FilterNotch() : EffectBandEngine("ギザギザ") {}
    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    // Margins for the teeth (2.5 cells above, 2 below, one at each side), the per-run reset and
    // the time seed.
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    int32_t depthMax() const { return depthMax_; }
    int32_t shadeAmplitude() const { return shadeAmplitude_; }

  private:
    // The shading of one row: delta added (up) or taken off, as shade() does for every value.
    struct RowShade {
        bool up = true;
        float delta = 0;
    };
    // One edge of a tooth's upper outline, from a corner to the peak.
    struct ToothEdge {
        float cornerX = 0, peakX = 0;
        bool upright = false;  // a peak on the corner's column
        float m = 0, g = 0, denominator = 0;
    };

    void drawBand(const EffectBand& band);
    NotchCell sampleCell(const EffectBand& band, int32_t cx) const;
    // The colour at t = column / (size - 1) across the cell.
    std::array<uint16_t, 4> blendCellColour(float t, const NotchCell& previous,
                                            const NotchCell& current, const NotchCell& next) const;
    RowShade rowShade(int32_t row) const;
    static uint16_t shaded(int32_t value, const RowShade& s);
    static ToothEdge toothEdge(float cornerX, float cornerY, float peakX, float peakY);
    // How much of pixel (px, py) in cell coordinates lies under the tooth's upper edge.
    static float edgeCoverage(const ToothEdge& edge, bool left, int32_t px, int32_t py);
    void blendColumns(int32_t columns, const NotchCell& previous, const NotchCell& current,
                      const NotchCell& next);
    void drawSquare(const EffectBand& band, int32_t x, const NotchCell& current,
                    const NotchCell& next);
    void drawRound(const EffectBand& band, int32_t x, const NotchCell& current,
                   const NotchCell& next);
    // Paints (px, row) of the cell at x with coverage w of the column's shaded colour.
    void paintPixel(const EffectBand& band, int32_t x, int32_t px, int32_t row, float w);

    int32_t bandIndex_ = 0;
    int32_t depthMax_ = 2;
    int32_t shadeAmplitude_ = 0;
    int32_t areaWidth_ = 0, areaHeight_ = 0;
    int32_t shadowPass_ = 0;
    std::vector<RowShade> rowShades_;                     // rows -depthMax .. 2 size - 1
    std::vector<std::array<uint16_t, 4>> columnColours_;  // the cell's blend, columns 0 .. size
};

class FilterNotchWithData final : public FilterNotch {};
