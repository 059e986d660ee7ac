#pragma once
// The engine pattern of the effect filters: the hooks each effect engine answers, mapped onto the
// buffered driver. A band engine derives from EffectBandEngine and overrides processBand; a
// whole engine derives from EffectWholeEngine and overrides render (FilterCommonFunction's
// access operations, progress stepped by the engine itself).
//
// Hooks (all optional except the band or whole kernel):
//   opaqueOnly      false: the whole work area is processed even where the layer is transparent
//   channelLayouts  kThreeChannels: a layer of another layout is run as RGB and converted back
//   passCount       passes; each reads the previous one's result, passIndex tells which
//   initialColor    true: the destination starts as that colour and opacity in every pass
//   getMargins      source context, bandRows and writeMode; it is also the per-run reset (band
//                   and pass counters, seeding, derived values) and may be called more than once
//   processBand     one band of bandRows rows (the last one clipped to the area: EffectBand::rows)

#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/bitmap/values/fcolor_value.h"
#include "filters/engines/filter_common_buff.h"
#include "filters/engines/filter_common_function.h"

// One band as the driver hands it. Coordinates are the buffers' (transposed under orientation 3).
struct EffectBand {
    ::BoundRect area;                    // the whole work rectangle, inclusive
    int64_t stride = 0;                  // 16-bit elements between two buffer rows
    int32_t width = 0;                   // area.right - area.left + 1
    int32_t originX = 0;                 // area.left
    int32_t originY = 0;                 // the band's first row
    int32_t rows = 0;                    // rows of this band inside the area (at most bandRows)
    const uint16_t* coverage = nullptr;  // selection coverage, 0 outside the selection
    int32_t channels = 0;
    std::span<const uint16_t* const> src;  // per channel, at (originX, originY)
    const uint16_t* srcOpacity = nullptr;
    std::span<uint16_t* const> dst;
    uint16_t* dstOpacity = nullptr;
    const uint8_t* tileFlags = nullptr;  // a byte per column: 0 where the tile is transparent
};

inline constexpr int32_t kThreeChannels = JQ::Pinsel::layoutRGB;
inline constexpr int32_t kAllLayouts = JQ::Pinsel::layoutAll;

template <class Base>
class EffectEngineHooks : public Base {
  public:
    using Base::Base;

    virtual bool opaqueOnly() { return true; }
    virtual int32_t channelLayouts() { return kAllLayouts; }
    virtual bool initialColor(JQ::FBitmap* /*bitmap*/, JQ::FBitmap* /*opacityPlane*/,
                              JQ::FColorValue& /*colour*/, uint16_t& /*opacity*/) {
        return false;
    }
    // Inputs hold the driver's presets (0 margins, 1 band row, write mode 1).
    virtual void getMargins(int32_t& /*top*/, int32_t& /*bottom*/, int32_t& /*left*/,
                            int32_t& /*right*/, int32_t& /*bandRows*/, int32_t& /*writeMode*/) {}

    bool skipsTransparent() override { return opaqueOnly(); }
    int32_t layoutMask() override { return channelLayouts(); }
    bool fillColor(JQ::FBitmap* bitmap, JQ::FBitmap* opacityPlane, JQ::FColorValue& colour,
                   uint16_t& opacity) override {
        return initialColor(bitmap, opacityPlane, colour, opacity);
    }
    void margins(JQ::Pinsel::FilterMargins& m) override {
        Base::margins(m);
        getMargins(m.top, m.bottom, m.left, m.right, m.rowStep, m.commitMode);
        bandRows_ = std::max(1, m.rowStep);
    }

  protected:
    int32_t bandRows_ = 1;  // the last getMargins answer, for clipping the bands
};

class EffectBandEngine : public EffectEngineHooks<FilterCommonBuff> {
  public:
    // name: the undo label and progress caption. orientation 3 hands the picture transposed.
    explicit EffectBandEngine(const char* name, int32_t orientation = 0)
        : EffectEngineHooks<FilterCommonBuff>(name) {
        this->orientation = orientation;
    }

    virtual bool processBand(JQ::Pinsel::Engine& pinsel, const EffectBand& band) = 0;

    bool processRows(JQ::Pinsel::Engine& pinsel, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& r) override {
        EffectBand band;
        band.area = work;
        band.stride = r.stride;
        band.width = r.width;
        band.originX = r.x;
        band.originY = r.y;
        band.rows = std::max(0, std::min(bandRows_, work.bottom - r.y + 1));
        band.coverage = r.coverage;
        band.channels = r.channelCount();
        band.src = r.source;
        band.srcOpacity = r.sourceOpacity;
        band.dst = r.result;
        band.dstOpacity = r.resultOpacity;
        band.tileFlags = r.active;
        return processBand(pinsel, band);
    }
};

class EffectWholeEngine : public EffectEngineHooks<FilterCommonFunction> {
  public:
    // name: the undo label and progress caption.
    explicit EffectWholeEngine(const char* name) : EffectEngineHooks<FilterCommonFunction>(name) {}
};
