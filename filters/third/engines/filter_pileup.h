#pragma once
// The torn paper engine: a ground of the paper colour with many small round, square or
// triangular pieces laid over it, each in the picture's mean colour where it lies and with a
// drop shadow to its lower right. Positions, sizes and shadow offsets draw runtimeRandom without
// seeding it; triangles alternate their orientation by a counter shared by every run.

#include <array>
#include <atomic>
#include <cstdint>

#include "filters/third/base/effect_engine.h"

class FilterPileup : public EffectBandEngine {
  public:
    int32_t pieceType = 0;  // 0 round, 1 square, 2 triangle
    int32_t baseSize = 16;  // 6..200
    bool scatter = true;
    std::array<uint16_t, 3> paperColour{0, 0, 0};
    // Derived from the size and scatter by setSize.
    int32_t currentSize = 16;
    int32_t minSize = 8;
    int32_t maxSize = 24;
    int32_t bandRowCount = 24;

    FilterPileup() : EffectBandEngine("重ね合わせ") { setSize(16, true); }
    // The piece size and scatter with the sizes and band height derived from them.
    void setSize(int32_t size, bool scattered);

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    bool initialColor(JQ::FBitmap* bitmap, JQ::FBitmap* opacityPlane, JQ::FColorValue& colour,
                      uint16_t& opacity) override;
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    // Triangular pieces laid so far by every run of the program (never reset but by tests).
    static int32_t triangleCount();
    static void setTriangleCount(int32_t count);

  private:
    static std::atomic<int32_t> triangles_;
};

class FilterPileupWithData final : public FilterPileup {};
