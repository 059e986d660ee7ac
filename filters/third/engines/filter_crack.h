#pragma once
// The crack engine: cracks run from the start points; their ends seed a nearest-end partition of
// the area, each cell showing the picture shifted by a few pixels and lightened or darkened, the
// borders between cells dark (or transparent in transparent mode). Bands of 32 rows, one pass.

#include <atomic>
#include <cstdint>
#include <vector>

#include "filters/third/base/effect_engine.h"

class FilterCrack : public EffectBandEngine {
  public:
    static constexpr int32_t kDegreeMin = 1, kDegreeMax = 100;
    static constexpr int32_t kBandRows = 32;

    struct Point {
        int32_t x = 0, y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    struct Crack {
        int32_t endX = 0, endY = 0, shiftX = 0, shiftY = 0;
        float brightness = 1.0f, opacity = 1.0f;
    };

    explicit FilterCrack(const char* name);
    using JQ::Pinsel::Filter::setParams;
    // Start points in percent of the area; degree held to 1..100 (degree + 3 cracks are drawn).
    void setParams(const std::vector<Point>& points, int32_t degree, int32_t transparent,
                   int32_t jitterRange);
    int32_t crackCount() const { return crackCount_; }

    // The program-wide run counter that seeds each run's random numbers (tests and the probe
    // set it to repeat a run).
    static uint32_t runCounter() { return runCounter_.load(); }
    static void setRunCounter(uint32_t value) { runCounter_.store(value); }

    // The run's start points and cracks for a W x H area, drawn from the current random state.
    void planCracks(int32_t width, int32_t height);
    const std::vector<Point>& startPoints() const { return startPoints_; }
    const std::vector<Crack>& cracks() const { return cracks_; }

    bool opaqueOnly() override { return false; }
    int32_t channelLayouts() override { return kThreeChannels; }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override;
    bool processBand(JQ::Pinsel::Engine&, const EffectBand& band) override;

  private:
    static inline std::atomic<uint32_t> runCounter_{0};

    std::vector<Point> startPercent_;
    int32_t degree_ = 50;
    int32_t crackCount_ = 53;
    int32_t transparent_ = 0;
    int32_t jitterRange_ = 20;
    int32_t edgeWidth_ = 1;
    int32_t margin_ = kBandRows;
    // Per run.
    int32_t width_ = 0, height_ = 0, band_ = 0;
    std::vector<Point> startPoints_;
    float baseLength_ = 0;
    std::vector<Crack> cracks_;
};

using FilterCrackWithData = FilterCrack;
