#pragma once
// The maze engine: pass 0 walls off the cells the selection does not fully cover, pass 1 grows
// a random maze (seeded with the time in seconds) and paints it: walls in a mix of the wall
// colour and the picture with a bevel, passages showing the picture shifted down, or white.

#include <array>
#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"

class FilterMaze : public EffectBandEngine {
  public:
    int32_t lattice = 1;  // 1: walls on a two-cell lattice; 0: single cells with clearance
    int32_t drawColourOnly = 0;
    int32_t cellSize = 8;     // 4..100
    int32_t fillDegree = 10;  // 0..10
    int32_t keep = 50;        // 100 - the colour ratio: the picture's share of the wall colour
    std::array<uint16_t, 4> wallColour{0, 0, 0, 0xFFFF};
    std::array<uint16_t, 4> passageColour{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

    FilterMaze() : EffectBandEngine("迷路") {}
    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    // The grid of the run: (cols + 1) x (rows + 1) cells, 1 wall, 0 open.
    int32_t cols() const { return cols_; }
    int32_t rows() const { return rows_; }
    uint8_t cell(int32_t x, int32_t y) const;
    // The wall steps the generator was allowed at the start of the run.
    int32_t startBudget() const { return startBudget_; }

  private:
    struct Point {
        int32_t x, y;
    };
    void buildGrid(int32_t areaWidth, int32_t areaHeight);
    void wallUnselected(const EffectBand& band, int32_t bandIndex);
    void generate();
    void cutEntranceAndExit();
    void render(const EffectBand& band, int32_t bandIndex);
    void setCell(int32_t x, int32_t y, uint8_t v);
    bool open(int32_t px, int32_t py) const;

    float sourceWeight_ = 0.5f;
    int32_t areaWidth_ = 0, areaHeight_ = 0;
    int32_t cols_ = 0, rows_ = 0;
    int32_t offsetX_ = 0, offsetY_ = 0;
    int32_t budget_ = 0, startBudget_ = 0;
    std::vector<uint8_t> grid_;
};

class FilterMazeWithData final : public FilterMaze {};
