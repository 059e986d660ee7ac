#pragma once
// The patchwork engine: square or triangular patches, each filled with the average colour of
// what it covers and drawn as a raised block (lit upper and left edges, a shadow right and
// below). Whether a patch stands out is decided by its key (brightness, grey, a check pattern
// or chance) against a threshold; a random fluctuation varies the heights. Bands of n rows.

#include <cstdint>
#include <vector>

#include "filters/solid/base/solid_cells.h"
#include "filters/third/base/effect_engine.h"

enum PatchworkType : int32_t { kPatchTriangles = 0, kPatchSquares = 1 };
enum PatchworkMode : int32_t {
    kPatchBrightness = 0,
    kPatchGrey = 1,
    kPatchCheck = 2,
    kPatchRandom = 3,
};
inline constexpr int32_t kPatchPhaseFlag = 0x4000;
inline constexpr int32_t kPatchFluctuationFlag = 0x2000;

class FilterPatchwork : public EffectBandEngine {
  public:
    int32_t type = kPatchTriangles;
    int32_t patchWidth = 31, patchHeight = 31;
    int32_t mode = kPatchBrightness;
    int32_t threshold = 50;
    int32_t flags = kPatchFluctuationFlag;
    int32_t bandCounter = 0;
    uint16_t threshold16 = 0x8000;
    // The band's patch averages: all red ones, then green, then blue.
    std::vector<uint16_t> patchColours;
    std::vector<uint16_t> patchOpacities;

    FilterPatchwork() : EffectBandEngine(nullptr) {}
    const char* displayName() override {
        return type == kPatchSquares ? "パッチワーク4角形" : "パッチワーク3角形";
    }
    // Sets the threshold and the 16-bit form the keys are compared with.
    void setThreshold(int32_t percent);
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t&) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override {
        return patchBand(band);
    }
    // False (nothing changed) unless the layer has three channels.
    bool patchBand(const EffectBand& band);

    // The key of patch k (mode 3 draws a random number).
    uint16_t patchKey(size_t k, size_t count) const;
    // The height D of a patch with this key: draws from the random numbers as the flags say.
    int32_t raiseHeight(uint16_t key) const;

  private:
    // Footprints of the band's patches, in patch order; untaken ones are empty.
    std::vector<std::vector<CellSpan>> footprints(const EffectBand& band,
                                                  std::vector<uint8_t>& upward) const;
    void paintSquare(const EffectBand& band, int32_t channel, int32_t x, int32_t d, uint16_t v,
                     uint16_t opacity) const;
    void paintTriangle(const EffectBand& band, int32_t channel, int32_t start, bool upward,
                       int32_t d, uint16_t v, uint16_t opacity) const;
    // Writes columns x0..x1 of row y in the channel, clipped to the buffers: a raised patch may
    // reach above the top margin.
    void put(const EffectBand& band, int32_t channel, int32_t y, int32_t x0, int32_t x1,
             uint16_t value) const;
    void putOpacity(const EffectBand& band, int32_t y, int32_t x0, int32_t x1,
                    uint16_t opacity) const;
    // The buffers' reach around the band, from the last margins answer.
    int32_t topMargin_ = 0, bottomLimit_ = 0, leftMargin_ = 0, rightMargin_ = 0;
};

class FilterPatchworkWithData : public FilterPatchwork {};
