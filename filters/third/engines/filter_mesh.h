#pragma once
// The mesh engine: on an opaque black ground, a net of strands w pixels wide, each coloured
// with the mean source colour under it and shaded like a cord (short strands) or a tent
// (threads); with the hole gradation the gaps take a darkened smooth version of the picture.
// A band is 2w rows; strands reach up to w rows into the next band.

#include <array>

#include "filters/third/base/effect_engine.h"

enum MeshWeave : int32_t {
    meshCross = 0,
    meshHorizontal = 1,
    meshVertical = 2,
};

class FilterMesh : public EffectBandEngine {
  public:
    FilterMesh() : EffectBandEngine("ﾒｯｼｭ") {}

    int32_t weave = meshCross;
    int32_t strandWidth = 7;  // w
    int32_t holeGradation = 0;
    int32_t strandLength = 21;  // 3w

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    bool initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                      uint16_t& opacity) override;
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) override;

    struct Mean {
        std::array<int32_t, 3> colour{};
        int32_t opacity = 0;
    };

  private:
    // Means of the w pixels of a row from column c, or of a column from band row r (fewer at
    // the area's edges): colour over the pixels that are not transparent, opacity over all.
    Mean windowMean(int64_t first, int64_t step, int32_t count) const;
    Mean rowMean(int32_t c, int32_t r) const;
    Mean columnMean(int32_t c, int32_t r) const;
    void put(int32_t c, int32_t r, const std::array<uint16_t, 3>& colour, int32_t opacity);
    // A band row that lies inside the area.
    bool rowInside(int32_t r) const;

    void shortVertical(int32_t c, int32_t b);
    void shortHorizontal(int32_t c, int32_t b);
    void horizontalThread(int32_t c, int32_t b);
    void verticalThread(int32_t c);
    void holeBlock(int32_t c);

    const EffectBand* band_ = nullptr;
    int32_t bandStart_ = 0;
    int32_t areaWidth_ = 0, areaHeight_ = 0;
    int32_t bandIndex_ = 0;
};

class FilterMeshWithData : public FilterMesh {};
