#pragma once
// The colour quantise engine: pass 0 copies the area into a planar 16-bit buffer, the first row
// of pass 1 reduces its colours once through the image library, and pass 1 writes it back.
// Opacity is never changed. Its undo step has no name.

#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"

class iPIXIO;

class FilterColorQuantize : public EffectBandEngine {
  public:
    static constexpr int32_t kMethodMin = 0, kMethodMax = 7;
    static constexpr int32_t kDitherMin = 0, kDitherMax = 1;

    explicit FilterColorQuantize(const char* name);
    using JQ::Pinsel::Filter::setParams;
    // Method and dither held to the library's lists.
    void setParams(int32_t method, int32_t dither);
    int32_t method() const { return method_; }
    int32_t dither() const { return dither_; }

    // The reduction the engine runs (source, destination, method, dither); tests install one
    // that fails, null restores the image library's.
    using QuantizeFunction = int (*)(iPIXIO& source, iPIXIO& destination, int method, int dither);
    static void setQuantizeFunction(QuantizeFunction function);

    int32_t channelLayouts() override { return kThreeChannels; }
    int32_t passCount() override { return 2; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    // A library error of the reduction ends the run with the library's error code.
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override;

  private:
    void quantize();
    uint16_t* bufferRow(int32_t y) {
        return planes_.data() + static_cast<size_t>(y) * static_cast<size_t>(channels_ + 1) *
                                    static_cast<size_t>(width_);
    }

    int32_t method_ = 0;
    int32_t dither_ = 0;
    int32_t quantizePending_ = 1;
    int32_t width_ = 0, height_ = 0, channels_ = 3, counter_ = 0;
    std::vector<uint16_t> planes_;
};

using FilterColorQuantizeWithData = FilterColorQuantize;
